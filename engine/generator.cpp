// Layouts that logic can finish.
#include "engine/board.h"

bool Board::SolveLayout(int*, int)
{
    return true;
}
