/*
 * Runs hobong::run and hands its result back as the exit status.
 */
#include "app/ui/run.h"

int main() {
    return hobong::run();
}
