#include <cstdio>

int main() {
    std::puts("starvane: the front end is not built yet");
    return 0;
}
