/*
 * Prints one line and exits with 0; no device code runs.
 */
#include <cstdio>

int main()
{
    std::puts("VexoDevice: the window comes with the start-up code.");
    return 0;
}
