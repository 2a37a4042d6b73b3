# hobong_embed_seed(TARGET): carries the seed store inside TARGET as the Qt
# resource :/hobong/seed_data.db. A program that carries it runs as the
# packaged program (base directory beside the executable). The store is built
# by make_seed (tools/), which runs at build time: in a cross build through
# CMAKE_CROSSCOMPILING_EMULATOR (Wine, see mingw-w64-x86_64.cmake).
function(hobong_embed_seed target)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_seed)
    add_custom_command(
        OUTPUT ${dir}/seed_data.db
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${dir}/seed_data.db
        COMMAND make_seed ${PROJECT_SOURCE_DIR}/resources/seed.sql ${dir}/seed_data.db
        DEPENDS make_seed ${PROJECT_SOURCE_DIR}/resources/seed.sql
        COMMENT "Building the seed store for ${target}")
    qt6_add_resources(${target} "${target}_seed" PREFIX "/hobong" BASE ${dir}
        FILES ${dir}/seed_data.db)
endfunction()
