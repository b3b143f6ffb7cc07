/*
 * Writes plain-text record reports, appended to best.txt or records.txt in the user data
 * directory. OpenReportFile creates a ReportFile and writes a dated header. Callers then write
 * levels through WriteBestLevel (leading entries and averages) or ArchiveLevel (full tables), with
 * one section per option combination. CloseReportFile adds a rule, closes the file and returns
 * success, with errno set to the first error met. While open, a ReportFile switches the calling
 * thread's numeric locale to C, and Close restores it.
 */
#include "records/reports.h"

#include <cerrno>
#include <locale.h>
#include <unistd.h>

#include "engine/paths.h"
#include "engine/settings.h"
#include "records/record_lines.h"

ReportFile::ReportFile(const std::string& path)
{
    // Only a regular file is appended to: never a FIFO or a device.
    const int fd = OpenFileForAppending(path);
    // Fail stores errno for Error; no locale is changed on this path.
    if (fd < 0) {
        Fail();
        return;
    }
    // Binary mode: lines end in "\n" on every system.
    file_ = fdopen(fd, "ab");
    if (!file_) {
        // When fdopen fails, the descriptor is still open and must be closed here.
        Fail();
        ::close(fd);
        return;
    }
    // The C-numeric locale is built from a copy of the current one, so only number formatting
    // changes; newlocale takes over base on success, so base is freed only on failure.
    locale_t base = duplocale(uselocale(static_cast<locale_t>(0)));
    if (base) {
        numbers_ = newlocale(LC_NUMERIC_MASK, "C", base);
        if (numbers_)
            previous_ = uselocale(numbers_);
        else
            freelocale(base);
    }
}

ReportFile::~ReportFile()
{
    Close();
}

void ReportFile::Fail()
{
    // Keeps only the first error; EIO is used when the failing call left errno at zero.
    if (error_ == 0)
        error_ = errno != 0 ? errno : EIO;
    failed_ = true;
}

void ReportFile::Write(const std::string& text)
{
    // errno is cleared so Fail records this write's error, not an older one.
    errno = 0;
    // After a failed open, writes are skipped rather than counted as failures.
    if (file_ && !text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        Fail();
}

bool ReportFile::Close()
{
    // The locale is restored even if the file never opened; numbers_ being null makes a second
    // Close skip this.
    if (numbers_) {
        uselocale(previous_);
        freelocale(numbers_);
        numbers_ = nullptr;
    }
    // Returns false without a file, so the destructor's Close after an explicit one is harmless.
    if (!file_)
        return false;
    errno = 0;
    // A flush error and an earlier stream error both count; fclose still runs, and its error is
    // kept only if none came before.
    if (std::fflush(file_) != 0 || std::ferror(file_))
        Fail();
    errno = 0;
    if (std::fclose(file_) != 0)
        Fail();
    file_ = nullptr;
    return !failed_;
}

std::string ReportPath(bool best)
{
    // best selects best.txt, otherwise records.txt.
    return UserDataDir() + (best ? "/best.txt" : "/records.txt");
}

void WriteReportTitle(ReportFile* file, const std::string& title, char underline)
{
    // The underline is as long as the title and followed by a blank line: Expert with '-' gives
    // Expert, then ------, then an empty line.
    if (file)
        file->Write(title + "\n" + std::string(title.size(), underline) + "\n\n");
}

namespace {

// A labelled line of the best report.
std::string LabelLine(const char* label, const std::string& text)
{
    // %7s right-aligns each label to seven characters, the length of Average, so the colons line
    // up.
    return StrFormat("%7s: %s\n", label, text.c_str());
}

}  // namespace

void WriteBestSection(const GameStats& block, ReportFile* file, const char* name, const LevelSize& size)
{
    // A block without wins writes nothing, not even its name.
    if (!file || block.won == 0)
        return;
    file->Write(StrFormat("%s\n\n", name));
    const GameRecord& time = block.bestTimes[0];
    const GameRecord& rate = block.bestRates[0];
    if (time.date == rate.date) {
        // One game leads both tables.
        file->Write(LabelLine(block.won == 1 ? "Only" : "Best", FormatRecordLine(time, size, false)));
    } else {
        file->Write(LabelLine("Time", FormatRecordLine(time, size, false)));
        file->Write(LabelLine("3BV/s", FormatRecordLine(rate, size, false)));
    }
    // Averages are written only for more than one win.
    if (block.won > 1)
        file->Write(LabelLine("Average", FormatAverages(block, size, 0, AveragesRecords)));
    file->Write("\n\n");
}

void WriteRecordsSection(const GameStats& block, ReportFile* file, const char* name, const LevelSize& size)
{
    if (!file || block.won == 0)
        return;
    if (name)
        WriteReportTitle(file, name, '-');
    if (block.won == 1) {
        file->Write(StrFormat("%s\n\n%s\n\n", "Only", FormatRecordLine(block.bestTimes[0], size, false).c_str()));
        file->Write("\n");
        return;
    }
    // Shows the wins or ten entries, whichever is fewer; e.g. 4 wins give 4 lines per table.
    const int n = block.won < RecordTableSize ? block.won : RecordTableSize;
    file->Write(StrFormat("%s\n\n", "Time"));
    for (int i = 0; i < n; i++)
        file->Write(FormatRecordLine(block.bestTimes[i], size, false) + "\n");
    file->Write(StrFormat("\n%s\n", FormatAverages(block, size, 0, AveragesRecords).c_str()));
    file->Write("\n");
    file->Write(StrFormat("%s\n\n", "3BV/s"));
    for (int i = 0; i < n; i++)
        file->Write(FormatRecordLine(block.bestRates[i], size, true) + "\n");
    file->Write("\n");
    file->Write("\n");
}

// Returns whether any combination was played; anyWon is passed back through the reference.
bool ScanLevelStats(const GameStats blocks[CombinationCount], bool& anyWon)
{
    bool anyPlayed = false;
    anyWon = false;
    for (int k = 0; k < CombinationCount; k++) {
        anyPlayed = anyPlayed || blocks[k].played != 0;
        anyWon = anyWon || blocks[k].won != 0;
    }
    return anyPlayed;
}

bool ArchiveLevel(ReportFile* file, const GameStats blocks[CombinationCount], const std::string& title,
                  const LevelSize& size)
{
    bool anyWon = false;
    if (!ScanLevelStats(blocks, anyWon))
        return false;
    // The title is written only when some section will print; a level that was played but never
    // won still returns true and writes nothing.
    if (file && anyWon)
        WriteReportTitle(file, title, '-');
    for (int k = 0; k < CombinationCount; k++)
        WriteRecordsSection(blocks[k], file, combinationNames[k], size);
    return true;
}

void WriteBestLevel(ReportFile* file, const GameStats blocks[CombinationCount], const std::string& title,
                    const LevelSize& size)
{
    bool anyWon = false;
    ScanLevelStats(blocks, anyWon);
    // Levels that were played but never won write nothing here.
    if (!file || !anyWon)
        return;
    WriteReportTitle(file, title, '-');
    for (int k = 0; k < CombinationCount; k++)
        WriteBestSection(blocks[k], file, combinationNames[k], size);
}

std::unique_ptr<ReportFile> OpenReportFile(const char* field)
{
    MakeDirectories(UserDataDir());
    // A null field asks for the best report, and any other field for the records report.
    auto file = std::make_unique<ReportFile>(ReportPath(field == nullptr));
    if (!file->IsOpen()) {
        // Error is read before reset and restored afterwards, so the destructor cannot change the
        // errno the caller sees.
        const int error = file->Error();
        file.reset();
        errno = error;
        return nullptr;
    }
    static const char* const styles[3] = {"Square", "Hexagon", "Hexagonal"};
    const char* style = optStyle >= StyleSquares && optStyle <= StyleHexagonal ? styles[optStyle] : styles[0];
    const char* name = field ? field : "best";
    // An empty field name adds no extra space, giving Square field records as at followed by the
    // date.
    const std::string header = StrFormat("%s field %s%srecords as at %s", style, name, *name ? " " : "",
                                         FormatDate(NowDate(), "%Y-%m-%d").c_str());
    WriteReportTitle(file.get(), header, '=');
    return file;
}

bool CloseReportFile(std::unique_ptr<ReportFile> file)
{
    if (!file)
        return false;
    // A 78-dash rule followed by two blank lines ends each report.
    file->Write(std::string(78, '-') + "\n\n\n");
    const bool written = file->Close();
    // As in OpenReportFile, errno is set only after the object has been destroyed.
    const int error = file->Error();
    file.reset();
    errno = error;
    return written;
}
