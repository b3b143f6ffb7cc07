#pragma once

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "records/records_store.h"

// A text report appended to a file in the user's data directory. Lines end
// in "\n" and numbers are written with "." as the decimal point whatever
// the locale; a write that fails is remembered.
class ReportFile {
public:
    // Opens path for appending; see IsOpen.
    explicit ReportFile(const std::string& path);
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    void Write(const std::string& text);
    // Closes the file; true when it was opened and everything reached it.
    bool Close();
    // The errno value of the first failure: the open, a write or the close.
    int Error() const { return error_; }

private:
    // Remembers the first failure.
    void Fail();

    std::FILE* file_ = nullptr;
    bool failed_ = false;
    int error_ = 0;
    locale_t numbers_ = nullptr;   // "C" numbers while the report is written
    locale_t previous_ = nullptr;
};

// The records report ("records.txt"), or the best report ("best.txt").
std::string ReportPath(bool best);

// A title, a line of underline characters as long as it, and a blank line.
void WriteReportTitle(ReportFile* file, const std::string& title, char underline);
// The best-report section of a block: its first records and winning
// averages under the combination name; nothing for a block without wins.
void WriteBestSection(const GameStats& block, ReportFile* file, const char* name, const LevelSize& size);
// The records-report section of a block: both tables and the averages,
// under the name when there is one; nothing without a file or wins.
void WriteRecordsSection(const GameStats& block, ReportFile* file, const char* name, const LevelSize& size);
// True when some of a level's six blocks has games; anyWon tells whether
// some has wins.
bool ScanLevelStats(const GameStats blocks[CombinationCount], bool& anyWon);
// Appends the blocks of a level that have wins to the records report,
// under the level's title. True when some block has games: the caller
// empties the six blocks once the report is safely written.
bool ArchiveLevel(ReportFile* file, const GameStats blocks[CombinationCount], const std::string& title,
                  const LevelSize& size);
// Appends a level's best sections to the best report.
void WriteBestLevel(ReportFile* file, const GameStats blocks[CombinationCount], const std::string& title,
                    const LevelSize& size);
// Opens the records report with its header naming the field, or the best
// report when field is null; null, with the reason in errno, when the file
// cannot be opened.
std::unique_ptr<ReportFile> OpenReportFile(const char* field);
// Ends a report with its closing rule and closes it; true when the whole
// report was written, false for no file, or with the reason in errno.
bool CloseReportFile(std::unique_ptr<ReportFile> file);
