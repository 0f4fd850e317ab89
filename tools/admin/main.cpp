#include <cstdio>

int main() {
    std::fputs("pelunar-admin: not ready\n", stderr);
    return 2;
}
