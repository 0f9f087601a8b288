#include <cstdio>

int main() {
    std::puts("tessaroo: under construction");
    return 0;
}
