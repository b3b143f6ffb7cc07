#include <cstdio>

int main()
{
    std::puts("Zandrel: the game window is not built yet.");
    return 0;
}
