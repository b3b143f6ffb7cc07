/*
 * Tests the saved layout list: adding, finding, deleting and parsing the texts in
 * board->layoutNames, together with the record nodes in board->records. The fixture swaps
 * confirmHook for a lambda that logs each question and returns the static answer, then restores
 * the old hook in TearDown, so delete confirmations can be driven and checked. Nodes walks the
 * customHead list to count the records that AddLayout creates and DeleteLayout removes.
 */
#include "engine/square_board.h"
#include "test_support.h"

namespace {

class LayoutsTest : public BoardFixture<SquareBoard> {
protected:
    void SetUp() override
    {
        BoardFixture<SquareBoard>::SetUp();
        oldConfirm = confirmHook;
        questions.clear();
        // A capture-less lambda converts to the plain function pointer type; it can reach only
        // static members, so questions and answer are static.
        confirmHook = [](const std::string& message) {
            questions.push_back(message);
            return answer;
        };
    }
    void TearDown() override
    {
        confirmHook = oldConfirm;
        BoardFixture<SquareBoard>::TearDown();
    }

    std::vector<std::string>& list() { return board->layoutNames; }
    size_t Nodes() const
    {
        size_t n = 0;
        for (auto* node = board->records.customHead.get(); node; node = node->next.get())
            n++;
        return n;
    }

    // These persist across tests; SetUp clears questions, but answer keeps the last value set.
    static inline std::vector<std::string> questions;
    static inline bool answer = false;
    bool (*oldConfirm)(const std::string&) = nullptr;
};

TEST_F(LayoutsTest, AddKeepsTheListSortedAndMakesANode)
{
    board->customSize = {40, 20, 100};
    board->randomSize = {12, 7, 10};
    struct Case {
        LevelSize size;
        int index;  // -1: refused
    } cases[] = {
        {{16, 16, 40}, -1},  // Intermediate
        {{9, 9, 10}, -1},    // Beginner
        {{30, 16, 99}, -1},  // Expert
        {{40, 20, 100}, 0},  // the Custom size may be saved
        {{12, 7, 10}, 0},    // and the Random size
        {{12, 7, 10}, -1},   // a known layout
        {{9, 9, 11}, 0},
        {{16, 16, 41}, 2},
        {{100, 50, 1000}, 1},  // sorted by its characters: before 12 x 7
        {{10, 8, 1}, 1},
    };
    size_t nodes = 0;
    for (const Case& c : cases) {
        // AddLayout returns the index of the new text in the sorted list. It returns -1 for the
        // three standard sizes and for a layout already listed; the Custom and Random sizes may be
        // saved.
        EXPECT_EQ(AddLayout(list(), c.size), c.index) << LevelText(c.size, false);
        if (c.index >= 0) {
            nodes++;
            EXPECT_EQ(list()[c.index], LevelText(c.size, true));
            // Each accepted layout puts a node at customHead, and lastFound points to it.
            EXPECT_EQ(board->records.customHead->size, c.size);
            EXPECT_EQ(board->records.lastFound, board->records.customHead.get());
        }
        EXPECT_EQ(Nodes(), nodes);
    }
    // Sorting is by characters, so the padded "  9" comes first and "100" precedes "12".
    EXPECT_EQ(list(), (std::vector<std::string>{"  9 x   9,    11 mines", "10 x   8,      1 mine",
                                                "100 x 50,1000 mines", "12 x   7,    10 mines",
                                                "16 x 16,    41 mines", "40 x 20,  100 mines"}));
    for (const Case& c : cases) {
        const bool standard = c.size == board->beginnerSize || c.size == board->intermediateSize ||
                              c.size == board->expertSize;
        // FindLayout finds every saved size and none of the standard ones.
        EXPECT_EQ(FindLayout(list(), c.size) >= 0, !standard) << LevelText(c.size, false);
    }
    EXPECT_EQ(FindLayout(list(), {12, 7, 11}), -1);
    EXPECT_EQ(FindLayout(list(), {10, 8, 1}), 1);
    EXPECT_EQ(FindLayout(list(), {100, 50, 1000}), 2);
}

TEST_F(LayoutsTest, DeleteAsksFirst)
{
    AddLayout(list(), {10, 8, 1});
    AddLayout(list(), {20, 10, 30});
    // A record of 4 games played shows whether a delete also takes the records.
    board->records.FindGameStats(LevelCustom, {10, 8, 1}, false, false, false)->played = 4;

    answer = false;
    // Answering no keeps both the list entry and its record.
    EXPECT_EQ(DeleteLayout(list(), {10, 8, 1}), -1);
    EXPECT_EQ(questions, std::vector<std::string>{"Delete the layout \"10 x 8, 1 mine\" and all its records?"});
    EXPECT_EQ(list().size(), 2u);
    EXPECT_EQ(board->records.FindGameStats(LevelCustom, {10, 8, 1}, false, false, false)->played, 4);

    answer = true;
    EXPECT_EQ(DeleteLayout(list(), {10, 8, 1}), 0);
    EXPECT_EQ(list(), std::vector<std::string>{"20 x 10,    30 mines"});
    EXPECT_EQ(Nodes(), 1u);
    EXPECT_EQ(board->records.FindGameStats(LevelCustom, {10, 8, 1}, false, false, false), nullptr);

    // No layout of that size: nothing is asked.
    questions.clear();
    EXPECT_EQ(DeleteLayout(list(), {10, 8, 1}), -1);
    EXPECT_TRUE(questions.empty());
    // With the last layout gone the record list is empty.
    EXPECT_EQ(DeleteLayout(list(), {20, 10, 30}), 0);
    EXPECT_EQ(Nodes(), 0u);
}

TEST_F(LayoutsTest, ParseReadsBothForms)
{
    const std::vector<std::string> texts = {"  9 x   9,    10 mines", "100 x 100,2000 mines", "30 x 16, 99 mines",
                                            "16 x 16,      1 mine", "junk"};
    const struct {
        int fields;
        LevelSize size;
    } expected[] = {{3, {9, 9, 10}}, {3, {100, 100, 2000}}, {3, {30, 16, 99}}, {3, {16, 16, 1}}, {0, {0, 0, 0}}};
    for (int i = 0; i < 5; i++) {
        LevelSize size;
        // ParseLayout returns how many of width, height and mines it read; padded and plain texts
        // parse alike, and junk gives 0.
        EXPECT_EQ(ParseLayout(texts, i, size), expected[i].fields) << texts[i];
        EXPECT_EQ(size, expected[i].size) << texts[i];
    }
    LevelSize untouched{1, 2, 3};
    // Indexes outside the list return 0 and leave the size as it was.
    EXPECT_EQ(ParseLayout(texts, 5, untouched), 0);
    EXPECT_EQ(ParseLayout(texts, -1, untouched), 0);
    EXPECT_EQ(untouched, (LevelSize{1, 2, 3}));
}

}  // namespace
