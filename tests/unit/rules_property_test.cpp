// Seeded random games over every combination of the rules' settings.
#include "play_support.h"

namespace {

// Runs the same sweep once per board style in PropertyStyles; the opt settings it assigns are
// namespace-scope names, not fixture members.
template <class Style>
class RulesProperty : public BoardFixture<Style> {
protected:
    // Every combination of finishing condition, the automatic options, the
    // marks counter, the counter mode and wrap-around, under one start rule
    // and game type; a few seeded games each.
    void PlayAll(int start, int game)
    {
        Board& b = *this->board;
        int games = 0;
        // 4*2*2*2*2*3*2 = 768 combinations, each index read as a mixed-radix number with one digit
        // per setting.
        for (int combination = 0; combination < 4 * 2 * 2 * 2 * 2 * 3 * 2; combination++) {
            int k = combination;
            // Takes digits lowest first; for combination 5, finish gets 5 % 4 = 1, k becomes 1,
            // auto-open gets 1 and every later digit is 0.
            auto next = [&k](int n) {
                const int v = k % n;
                k /= n;
                return v;
            };
            optStart = start;
            optGame = game;
            optFinish = next(4);
            optAutoOpen = next(2);
            optAutoMark = next(2);
            optAutoClear = next(2);
            optMarks = next(2);
            optCounter = next(3);
            optWraparound = next(2);
            // Wraparound combinations on a style that cannot wrap are skipped and do not count
            // toward games.
            if (optWraparound && !b.CanWrap())
                continue;
            for (int round = 0; round < 2; round++) {
                // The seed depends only on combination, round, start and game, so a failing case
                // replays exactly.
                SeedRand(combination * 7 + round + start * 10007 + game * 50021);
                optClues = Rand() % 4;
                optLogical = Rand() % 2;
                // Width ranges over 5..12 and height over 5..10.
                const int w = 5 + Rand() % 8, h = 5 + Rand() % 6;
                // From 1 up to a quarter or an eighth of the cells; a 12x10 board with divisor 4
                // gets 1..30 mines.
                const int mines = 1 + Rand() % (w * h / (Rand() % 2 ? 4 : 8));
                this->Layout(w, h, mines);
                b.RelinkPerimeter();
                // The panel runs the hint solver after every counted move.
                const std::string fault = PlayRandomGame(b, this->panel, 60, [&b](int) {
                    // The solver is only checked when the board itself reports no fault, so the
                    // first fault found is returned.
                    b.CountHints();
                    std::string f = BoardFault(b);
                    return f.empty() ? SolverFault(b) : f;
                });
                ASSERT_EQ(fault, "") << "start " << start << " game " << optGame << " finish " << optFinish
                                     << " open " << optAutoOpen << " mark " << optAutoMark << " clear "
                                     << optAutoClear << " marks " << optMarks << " counter " << optCounter
                                     << " wrap " << optWraparound << " clues " << optClues << " logical "
                                     << optLogical << " size " << w << "x" << h << " mines "
                                     << b.currentSize.mines << " round " << round;
                games++;
            }
        }
        // Fails if every combination was skipped.
        EXPECT_GT(games, 0);
    }
};

TYPED_TEST_SUITE(RulesProperty, PropertyStyles);

TYPED_TEST(RulesProperty, NoStartRule) { this->PlayAll(0, 0); }
TYPED_TEST(RulesProperty, Displace) { this->PlayAll(1, 0); }
TYPED_TEST(RulesProperty, Blank) { this->PlayAll(2, 0); }
TYPED_TEST(RulesProperty, Perimeter) { this->PlayAll(3, 0); }
TYPED_TEST(RulesProperty, CrossNoStartRule) { this->PlayAll(0, 1); }
TYPED_TEST(RulesProperty, CrossDisplace) { this->PlayAll(1, 1); }
TYPED_TEST(RulesProperty, CrossBlank) { this->PlayAll(2, 1); }
TYPED_TEST(RulesProperty, CrossPerimeter) { this->PlayAll(3, 1); }

}  // namespace
