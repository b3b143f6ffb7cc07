/*
 * Keeps a sorted list of custom layout texts, each made by LevelText(size, true), in step with the
 * current board's records. AddLayout and DeleteLayout change the list and the records together,
 * and FindLayout's binary search relies on the list staying sorted. Deleting first asks
 * confirmHook, and the default hook always answers no.
 */
#include <algorithm>
#include <cstdio>

#include "engine/board.h"
#include "records/texts.h"

namespace {
bool AnswerNo(const std::string&)
{
    return false;
}
}  // namespace

// Unless this hook is replaced, DeleteLayout never deletes anything.
bool (*confirmHook)(const std::string& message) = AnswerNo;

int FindLayout(const std::vector<std::string>& list, const LevelSize& size)
{
    const std::string text = LevelText(size, true);
    // lower_bound needs a sorted list. AddLayout keeps it sorted by inserting each text at its
    // lower_bound position.
    const auto it = std::lower_bound(list.begin(), list.end(), text);
    if (it == list.end() || *it != text)
        return -1;
    return static_cast<int>(it - list.begin());
}

int AddLayout(std::vector<std::string>& list, const LevelSize& size)
{
    Board& board = *currentBoard;
    // The three standard sizes are never stored as layouts. Like a full list or a duplicate, they
    // give -1 with nothing changed.
    if (size == board.beginnerSize || size == board.intermediateSize || size == board.expertSize)
        return -1;
    if (list.size() >= static_cast<size_t>(MaxLayouts) || FindLayout(list, size) != -1)
        return -1;
    board.records.AddCustomLevel(size);
    const std::string text = LevelText(size, true);
    const auto it = list.insert(std::lower_bound(list.begin(), list.end(), text), text);
    return static_cast<int>(it - list.begin());
}

int DeleteLayout(std::vector<std::string>& list, const LevelSize& size)
{
    const int i = FindLayout(list, size);
    if (i == -1)
        return -1;
    const std::string message =
        StrFormat("Delete the layout \"%s\" and all its records?", LevelText(size, false).c_str());
    if (!confirmHook(message))
        return -1;
    list.erase(list.begin() + i);
    currentBoard->records.DeleteCustomLevel(size);
    return i;
}

int ParseLayout(const std::vector<std::string>& list, int index, LevelSize& out)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return 0;
    // sscanf returns the number of fields filled, or a negative value when input ends before any
    // conversion; that case becomes 0. For example, "9 x 10, 40" gives 3, while "9 x 10" gives 2
    // and leaves out.mines untouched.
    const int n = std::sscanf(list[index].c_str(), "%d x %d, %d", &out.width, &out.height, &out.mines);
    return n < 0 ? 0 : n;
}
