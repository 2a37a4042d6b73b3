// The program's entry: opens the store, shows the main window until it is
// closed, then closes the store.
#pragma once

namespace hobong {

int run();

}  // namespace hobong
