/*
 * Fills rows of wxStaticText labels with the same values as the fixed-width text lines, without
 * field widths. It calls AverageValues so both forms agree on what is averaged. An empty entry, or
 * a block with nothing to average, clears its labels and any date tooltip, so a reused row never
 * keeps earlier text.
 */
#include "records/record_rows.h"

#include <wx/stattext.h>

namespace {

void SetText(wxStaticText* control, const std::string& text)
{
    control->SetLabel(wxString::FromUTF8(text.c_str()));
}

void ClearRow(wxStaticText* const controls[], int count)
{
    for (int i = 0; i < count; i++)
        SetText(controls[i], std::string());
}

// A time with its milliseconds; from 1000 s on in whole seconds, which
// keeps it within its column.
std::string SecondsText(double seconds)
{
    // A time stays at three decimals while it fits in seven characters: 999.999 stays as is, while
    // 1234.5678 would be "1234.568" and becomes "1235".
    const std::string text = StrFormat("%.3f", seconds);
    return text.size() <= 7 ? text : StrFormat("%.0f", seconds);
}

}  // namespace

void FormatRecordLine(const GameRecord& entry, const LevelSize& size, bool rateFirst,
                      wxStaticText* const controls[6])
{
    // The date label carries a tooltip, so it is removed along with the text.
    if (entry.IsEmpty()) {
        ClearRow(controls, 6);
        controls[5]->UnsetToolTip();
        return;
    }
    const double seconds = entry.timeMs / 1000.0;
    const double rate = entry.threeBV / seconds;
    const std::string time = SecondsText(seconds);
    // The rate switches to whole numbers at 1000, as in the text line.
    const std::string rateText = StrFormat("%.*f", rate < 1000 ? 3 : 0, rate);
    SetText(controls[0], rateFirst ? rateText : time);
    SetText(controls[1], StrFormat("%.3f", ComputeSpeed(size, seconds)));
    SetText(controls[2], rateFirst ? time : rateText);
    SetText(controls[3], StrFormat("%u", static_cast<unsigned>(entry.threeBV)));
    SetText(controls[4], StrFormat("%.3f", ComputeRating(size, entry.threeBV)));
    SetText(controls[5], FormatDate(entry.date, "%Y-%m-%d"));
    // The tooltip gives the time of day and the weekday, while the label shows only the date.
    controls[5]->SetToolTip(wxString::FromUTF8(FormatDate(entry.date, "%X %A").c_str()));
}

void FormatAverages(const GameStats& block, const LevelSize& size, int table, int mode,
                    wxStaticText* const controls[])
{
    // Records rows also have the date and won-count labels, so clearing covers seven controls; the
    // other modes use five.
    const int count = mode == AveragesRecords ? 7 : 5;
    // The Overall row skips AverageValues and shows only 3BV and Rating over every played game,
    // e.g. 250 total 3BV over 3 games shows "83". The first three labels stay blank.
    if (mode == AveragesOverall) {
        ClearRow(controls, 5);
        if (block.played > 0) {
            SetText(controls[3], StrFormat("%.0f", static_cast<double>(block.totalThreeBV) / block.played));
            SetText(controls[4], StrFormat("%.3f", block.ratingSum / block.played));
        }
        return;
    }
    double v[5];
    // When there is nothing to average, the row is blanked, and in Records mode the first-win date
    // tooltip goes too.
    if (!AverageValues(block, size, table, mode, v)) {
        ClearRow(controls, count);
        if (mode == AveragesRecords)
            controls[5]->UnsetToolTip();
        return;
    }
    static const char* const formats[5] = {"%.3f", "%.3f", "%.3f", "%.0f", "%.3f"};
    // The time sits in column 2 only for Records mode on table 1, matching the swap in
    // AverageValues. Only that column gets SecondsText.
    const int timeColumn = mode == AveragesRecords && table == 1 ? 2 : 0;
    for (int i = 0; i < 5; i++)
        SetText(controls[i], i == timeColumn ? SecondsText(v[i]) : StrFormat(formats[i], v[i]));
    if (mode == AveragesRecords) {
        SetText(controls[5], FormatDate(block.firstWinDate, "%Y-%m-%d"));
        // The tooltip tells how long ago the first win was, counted from today.
        const std::string ago = RelativeDateText(DateDifference(NowDate(), block.firstWinDate));
        controls[5]->SetToolTip(wxString::FromUTF8(ago.c_str()));
        SetText(controls[6], StrFormat("%d won", block.won));
    }
}
