/* The cold start's library load in a fresh process: nothing but the C library is loaded
 * yet, as in a new app process whose Java side then loads the game's library. Prints the
 * seconds dlopen took, or nothing (exit status 1) when the library does not load. */
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

static double now(void) {
    struct timespec at;
    clock_gettime(CLOCK_MONOTONIC, &at);
    return (double)at.tv_sec + (double)at.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: library_load LIBRARY\n");
        return 2;
    }
    const double start = now();
    if (!dlopen(argv[1], RTLD_NOW | RTLD_LOCAL)) {
        fprintf(stderr, "library_load: %s\n", dlerror());
        return 1;
    }
    printf("%.9f\n", now() - start);
    return 0;
}
