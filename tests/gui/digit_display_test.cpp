// The three-digit counters: text, pictures, frame and redrawing.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "game_runner.h"
#include "window/digit_display.h"
#include "window/face_button.h"

namespace {

// DigitText clamps the value to -99..999 and fills three places. With zeros, the padding goes
// after a minus sign; without them, spaces go before the number.
TEST(DigitDisplay, TextClampsAndPads)
{
    const struct {
        int value;
        bool zeros;
        const char* text;
    } cases[] = {
        {1000, false, "999"}, {999, true, "999"},  {-100, false, "-99"}, {-100000, true, "-99"},
        {-7, true, "-07"},    {-7, false, " -7"},  {-5, true, "-05"},    {-42, false, "-42"},
        {-42, true, "-42"},   {7, true, "007"},    {7, false, "  7"},    {0, false, "  0"},
        {0, true, "000"},     {345, true, "345"},  {5, true, "005"},     {12, false, " 12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigitDisplay::DigitText(c.value, c.zeros), c.text) << c.value << (c.zeros ? " zeros" : "");
}

// The segments of the large figure, pixel by pixel.
std::map<char, std::vector<std::pair<int, int>>> LargeSegments()
{
    // Each segment is three pixels thick and tapers towards its ends, in coordinates inside a 13 x
    // 23 digit cell: a runs along the top, g through the middle, d along the bottom, f and e down
    // the left, and b and c down the right.
    std::map<char, std::vector<std::pair<int, int>>> seg;
    auto row = [](int y, int x0, int x1, std::vector<std::pair<int, int>>& out) {
        for (int x = x0; x <= x1; x++)
            out.push_back({x, y});
    };
    auto column = [](int x, int y0, int y1, std::vector<std::pair<int, int>>& out) {
        for (int y = y0; y <= y1; y++)
            out.push_back({x, y});
    };
    // For a, row 1 spans x 2..10, row 2 spans 3..9 and row 3 spans 4..8, so the outer edge is the
    // longest; g is widest on its middle row, 11.
    row(1, 2, 10, seg['a']), row(2, 3, 9, seg['a']), row(3, 4, 8, seg['a']);
    row(10, 3, 9, seg['g']), row(11, 2, 10, seg['g']), row(12, 3, 9, seg['g']);
    row(19, 4, 8, seg['d']), row(20, 3, 9, seg['d']), row(21, 2, 10, seg['d']);
    column(1, 2, 10, seg['f']), column(2, 3, 9, seg['f']), column(3, 4, 8, seg['f']);
    column(11, 2, 10, seg['b']), column(10, 3, 9, seg['b']), column(9, 4, 8, seg['b']);
    column(1, 12, 20, seg['e']), column(2, 13, 19, seg['e']), column(3, 14, 18, seg['e']);
    column(11, 12, 20, seg['c']), column(10, 13, 19, seg['c']), column(9, 14, 18, seg['c']);
    return seg;
}

// Lit segments of each picture: the digits, then minus and blank.
const char* const litSegments[12] = {"abcdef", "bc",      "abdeg",  "abcdg", "bcfg", "acdfg",
                                     "acdefg", "abc",     "abcdefg", "abcdfg", "g",   ""};

enum Pixel { Black, DarkRed, Red, Other };

// Sorts a pixel by its exact colour: any green or blue makes it Other, and red counts only at 0,
// 0x80 or 0xFF.
Pixel Kind(const wxImage& img, int x, int y)
{
    const int r = img.GetRed(x, y), g = img.GetGreen(x, y), b = img.GetBlue(x, y);
    if (g != 0 || b != 0)
        return Other;
    return r == 0 ? Black : r == 0x80 ? DarkRed : r == 0xFF ? Red : Other;
}

// Draws a display's digits on a black bitmap of its size.
wxImage DrawnDigits(DigitDisplay& display)
{
    // Uses the display's own size, so the digit offsets match its window layout.
    const wxSize size = display.GetSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The inner block destroys the memory DC, so the bitmap is no longer selected into it when
        // it is converted.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        display.DrawDigits(dc);
    }
    return bitmap.ConvertToImage();
}

// Two displays share one frame, one made with both flags false and one with both true. The frame
// is shown and events are pumped, so both are sized and painted before a test runs.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "digits");
        large = new DigitDisplay(frame, wxID_ANY, false, false);
        small = new DigitDisplay(frame, wxID_ANY, true, true);
        // Placed apart so neither covers the other in screen captures.
        large->SetPosition(wxPoint(10, 10));
        small->SetPosition(wxPoint(10, 50));
        frame->SetClientSize(100, 100);
        frame->Show();
        PumpEvents(50);
    }
    // Destroy is deferred, so events are pumped to let the frame go.
    void TearDown() override { frame->Destroy(); PumpEvents(10); }

    wxFrame* frame = nullptr;
    DigitDisplay* large = nullptr;
    DigitDisplay* small = nullptr;
};

TEST_F(DisplayTest, SizesFollowTheDigits)
{
    // Large: three 13 x 23 digits plus a one-pixel frame all round, 3 * 13 + 2 = 41 by 25. Small:
    // three 9 x 16 digits, 27 + 1 = 28 wide because it has no left edge, by 16 + 2 = 18.
    EXPECT_EQ(large->GetSize(), wxSize(41, 25));
    EXPECT_EQ(small->GetSize(), wxSize(28, 18));
    EXPECT_EQ(large->GetBestSize(), wxSize(41, 25));
    EXPECT_EQ(small->GetBestSize(), wxSize(28, 18));
}

TEST_F(DisplayTest, EveryLargePictureLightsItsSegments)
{
    const auto segments = LargeSegments();
    // Values whose three characters go through every picture, in each place.
    const struct {
        int value;
        bool zeros;
        int pictures[3];
    } cases[] = {
        {12, true, {0, 1, 2}},  {345, false, {3, 4, 5}}, {678, false, {6, 7, 8}}, {-9, false, {11, 10, 9}},
        {-90, true, {10, 9, 0}}, {7, false, {11, 11, 7}}, {-1, true, {10, 0, 1}},
    };
    // -9 without zeros reads blank, minus, 9, which is pictures 11, 10, 9; -1 with zeros reads
    // -01.
    for (const auto& c : cases) {
        large->SetValue(c.value, c.zeros);
        const wxImage img = DrawnDigits(*large);
        for (int place = 0; place < 3; place++) {
            const int picture = c.pictures[place];
            const int x0 = 1 + 13 * place;  // digits at x = 1, 14, 27
            const int y0 = 1;
            SCOPED_TRACE(testing::Message() << "value " << c.value << " place " << place << " picture " << picture);
            std::set<std::pair<int, int>> inSegment;
            for (const auto& [name, pixels] : segments) {
                // A segment is lit when its letter is in the picture's list.
                const bool lit = std::string(litSegments[picture]).find(name) != std::string::npos;
                int dark = 0;
                for (const auto& [x, y] : pixels) {
                    inSegment.insert({x, y});
                    const Pixel p = Kind(img, x0 + x, y0 + y);
                    // Lit pixels must be full red, and unlit ones only dark red or black; the dark
                    // red ones are counted.
                    if (lit) {
                        ASSERT_EQ(p, Red) << "segment " << name << " at " << x << "," << y;
                    } else {
                        ASSERT_TRUE(p == DarkRed || p == Black) << "segment " << name << " at " << x << "," << y;
                        dark += p == DarkRed;
                    }
                }
                // An unlit segment still shows about every other pixel.
                if (!lit) {
                    // At least a third dark and not all of them: a 9-pixel row needs 3 to 8 dark
                    // pixels.
                    EXPECT_GE(dark * 3, static_cast<int>(pixels.size())) << "segment " << name;
                    EXPECT_LT(dark, static_cast<int>(pixels.size())) << "segment " << name;
                }
            }
            // Every other pixel of the 13 x 23 cell, gaps and border included, stays black.
            for (int y = 0; y < 23; y++) {
                for (int x = 0; x < 13; x++) {
                    if (!inSegment.count({x, y})) {
                        ASSERT_EQ(Kind(img, x0 + x, y0 + y), Black) << "outside the segments at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(DisplayTest, SmallPicturesLightTheirSegments)
{
    // A point in the middle of each segment of the 9 x 16 figure.
    const std::map<char, std::pair<int, int>> centre = {
        {'a', {4, 1}}, {'b', {7, 4}}, {'c', {7, 11}}, {'d', {4, 14}}, {'e', {1, 11}}, {'f', {1, 4}}, {'g', {4, 7}},
    };
    const struct {
        int value;
        int pictures[3];
    } cases[] = {
        {12, {0, 1, 2}}, {345, {3, 4, 5}}, {678, {6, 7, 8}}, {-9, {10, 0, 9}},
    };
    // Always with zeros, so -9 reads -09: minus, 0, 9.
    for (const auto& c : cases) {
        small->SetValue(c.value, true);
        const wxImage img = DrawnDigits(*small);
        for (int place = 0; place < 3; place++) {
            const int picture = c.pictures[place];
            const int x0 = 9 * place;  // digits at x = 0, 9, 18
            for (const auto& [name, at] : centre) {
                const bool lit = std::string(litSegments[picture]).find(name) != std::string::npos;
                // The figure starts one row down, below the top frame line, hence the 1 added to
                // y.
                const Pixel p = Kind(img, x0 + at.first, 1 + at.second);
                EXPECT_EQ(p == Red, lit) << "value " << c.value << " place " << place << " segment " << name;
            }
            // The one-pixel black margin of every picture.
            for (int y = 0; y < 16; y++) {
                // Columns 0 and 8 of each 9-wide picture, and image rows 1 and 16, stay black.
                EXPECT_EQ(Kind(img, x0, 1 + y), Black);
                EXPECT_EQ(Kind(img, x0 + 8, 1 + y), Black);
            }
            for (int x = 0; x < 9; x++) {
                EXPECT_EQ(Kind(img, x0 + x, 1), Black);
                EXPECT_EQ(Kind(img, x0 + x, 16), Black);
            }
        }
    }
}

// What a window shows, as an image.
wxImage Shown(wxWindow* window)
{
    // Update paints anything pending first, so the capture shows the current state.
    window->Update();
    const wxSize size = window->GetSize();
    wxBitmap shot(size.x, size.y, 24);
    wxMemoryDC mem(shot);
    // Copies what the window's own DC holds into the bitmap, then deselects the bitmap so it can
    // be converted.
    wxWindowDC dc(window);
    mem.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    mem.SelectObject(wxNullBitmap);
    return shot.ConvertToImage();
}

unsigned Rgb(const wxImage& img, int x, int y)
{
    // Packs a pixel as 0xRRGGBB, to compare it with the colour constants.
    return img.GetRed(x, y) << 16 | img.GetGreen(x, y) << 8 | img.GetBlue(x, y);
}

TEST_F(DisplayTest, SunkenFrame)
{
    // Refresh queues the repaints that Shown then forces with Update.
    large->Refresh();
    small->Refresh();
    const wxImage l = Shown(large);
    const wxImage s = Shown(small);
    const unsigned grey = 0x808080, white = 0xFFFFFF, light = 0xC0C0C0;
    // Large: grey top and left, white right and bottom, light grey corners.
    EXPECT_EQ(Rgb(l, 0, 0), grey);
    EXPECT_EQ(Rgb(l, 39, 0), grey);
    // The grey top line ends at x 39 and the grey left line at y 23; the corners where they meet
    // the white edges are light grey.
    EXPECT_EQ(Rgb(l, 40, 0), light);
    EXPECT_EQ(Rgb(l, 0, 23), grey);
    EXPECT_EQ(Rgb(l, 0, 24), light);
    EXPECT_EQ(Rgb(l, 40, 1), white);
    EXPECT_EQ(Rgb(l, 40, 24), white);
    EXPECT_EQ(Rgb(l, 1, 24), white);
    // Small: no left edge, and the white bottom line covers the corner.
    EXPECT_EQ(Rgb(s, 0, 0), grey);
    EXPECT_EQ(Rgb(s, 27, 0), light);
    // The small frame's white bottom line reaches x 0, and its left column holds digit pixels, not
    // grey.
    EXPECT_EQ(Rgb(s, 0, 17), white);
    EXPECT_EQ(Rgb(s, 27, 9), white);
    EXPECT_NE(Rgb(s, 0, 9), grey);
}

TEST_F(DisplayTest, RedrawsOnlyWhenValueOrFormatChanges)
{
    int paints = 0;
    // Counts the paints and skips, so the display's own handler still draws.
    small->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& e) {
        paints++;
        e.Skip();
    });
    small->SetValue(0, false);
    small->Update();
    PumpEvents(20);
    const wxImage blanks = Shown(small);
    const int before = paints;

    // The same value and format again must not invalidate the window, so no paint arrives.
    small->SetValue(0, false);
    small->Update();
    PumpEvents(20);
    EXPECT_EQ(paints, before);

    // The same value with leading zeros: two blanks become zeros.
    small->SetValue(0, true);
    small->Update();
    PumpEvents(20);
    EXPECT_GT(paints, before);
    const wxImage zeros = Shown(small);
    // Image point 4, 2 is segment a of the first small digit: its centre at x 4, plus 1 for the
    // top line. 22, 2 is the same point in the last digit, which starts at x 18.
    EXPECT_EQ(Kind(zeros, 4, 2), Red);   // segment a of the first digit
    EXPECT_NE(Kind(blanks, 4, 2), Red);
    EXPECT_EQ(Kind(zeros, 22, 2), Red);  // the last digit was 0 already
    EXPECT_EQ(Kind(blanks, 22, 2), Red);

    // An out-of-range value is kept as given.
    large->SetValue(1000, false);
    // digitValue keeps 1000 even though the text is clamped to 999.
    EXPECT_EQ(large->digitValue, 1000);
}

}  // namespace

namespace {

// The face button's clicks and pressed look.
TEST(FaceButton, LeftClickRightPressAndPressedLook)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "face");
    wxPanel* parent = new wxPanel(frame);
    FaceButton* face = new FaceButton(parent);
    int clicks = 0, rightPresses = 0;
    // Clicks and right presses are counted only when they carry FaceButtonId.
    parent->Bind(wxEVT_BUTTON, [&clicks](wxCommandEvent& e) { clicks += e.GetId() == FaceButtonId; });
    parent->Bind(faceClickEventType, [&rightPresses](wxCommandEvent& e) { rightPresses += e.GetId() == FaceButtonId; });
    frame->Show();
    PumpEvents(50);
    // The face is 24 x 24 and takes no focus.
    EXPECT_EQ(face->GetSize(), wxSize(24, 24));
    EXPECT_FALSE(face->AcceptsFocus());

    // Mouse events go straight to the button, so positions are in its own coordinates and no real
    // pointer is needed.
    auto send = [face](wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(face);
        face->ProcessWindowEvent(event);
    };
    // Pressed while the button is held over it; a release outside clicks nothing.
    send(wxEVT_LEFT_DOWN, 12, 12);
    EXPECT_TRUE(face->pressed);
    // x 40 lies outside the 24-pixel face, so the pressed look goes while the button is held
    // outside and comes back on returning.
    send(wxEVT_MOTION, 40, 12);
    EXPECT_FALSE(face->pressed);
    send(wxEVT_MOTION, 5, 5);
    EXPECT_TRUE(face->pressed);
    send(wxEVT_MOTION, 30, 30);
    send(wxEVT_LEFT_UP, 30, 30);
    EXPECT_FALSE(face->pressed);
    EXPECT_EQ(clicks, 0);
    // A press and a release on the face: one click.
    send(wxEVT_LEFT_DOWN, 12, 12);
    send(wxEVT_LEFT_UP, 12, 12);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(face->pressed);
    // A right press is the face's own event and never presses the button.
    send(wxEVT_RIGHT_DOWN, 12, 12);
    EXPECT_EQ(rightPresses, 1);
    EXPECT_FALSE(face->pressed);
    EXPECT_EQ(clicks, 1);
    // Destroy is deferred, so pumping lets the frame go before the next test.
    frame->Destroy();
    PumpEvents(10);
}

}  // namespace
