# Benchmarks of the store.
