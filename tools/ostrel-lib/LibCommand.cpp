/*
 * Implements the ostrel-lib command line. runLibCommand takes the first word as the command and
 * sends the rest to list or convert, or prints help. Both commands read input through load(),
 * which checks the extension, the path and the size before ProgramFile::read parses the bytes.
 * convert places programs in slots when the output is made of dumps, cuts them into one piece per
 * output file, checks every target and only then writes each one atomically. Text for stdout and
 * stderr is collected in the strings the caller passes in, and finishOutput then writes it to a
 * stream, turning a failed write into a failure status.
 */
#include "tools/ostrel-lib/LibCommand.h"

#include "model/AtomicFile.h"
#include "model/Bank_Program.h"
#include "model/ParDes.h"
#include "model/ProgramFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace
{
using ProgramFile::Format;

// Exit statuses: 0 when everything asked for was done, 1 when something could not be done, 2 when
// the command line itself is wrong, in which case a help text follows the message.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// What a numbered output name looks like: "{n}" becomes 1, 2, 3 ... one file per file's worth.
constexpr const char* kCounter = "{n}";

const char* const kHelp = "Lists and converts Prophet 12 programs in the editor's files.\n"
                          "\n"
                          "  ostrel-lib list FILE...      one line per program in each file\n"
                          "  ostrel-lib convert [--replace] [--factory] IN OUT\n"
                          "                               converts IN into OUT, by their extensions\n"
                          "  ostrel-lib --version         the version\n"
                          "\n"
                          "Files: .syx (program and edit-buffer dumps), .p12p (single program), .p12b\n"
                          "(program bank), .p12l (library), .fxb (preset bank), .fxp (preset).\n"
                          "'ostrel-lib list --help' and 'ostrel-lib convert --help' tell more.\n";

const char* const kListHelp = "ostrel-lib list FILE...\n"
                              "\n"
                              "Prints, for each file, one line per program: its place in the file, the bank\n"
                              "and slot its dump names (\"-\" where the file names none), its name and its\n"
                              "category. Control characters in a name are shown as \\xNN. Exit status 1 when\n"
                              "a file cannot be read or holds no program, or the list cannot be written.\n";

const char* const kConvertHelp = "ostrel-lib convert [--replace] [--factory] IN OUT\n"
                                 "\n"
                                 "Reads the programs of IN and writes them to OUT in the form OUT's extension names:\n"
                                 "  .syx   one program dump each     .p12b  one bank of 99 (program dumps)\n"
                                 "  .p12p  one program               .fxp   one preset\n"
                                 "  .p12l  a library of any size     .fxb   one preset bank of 99\n"
                                 "Dumps go to the bank and slot IN's dump names; programs that name none (edit\n"
                                 "buffers, library records, presets) take the free slots in order from the bank\n"
                                 "the first dump names, or from U1 P 1. No two programs are sent to one slot: IN\n"
                                 "naming a slot twice is refused. A bank with fewer than 99 programs is filled\n"
                                 "up with the Basic Program.\n"
                                 "\n"
                                 "  --factory  let dumps address the factory banks F1..F4 too; without it only\n"
                                 "             the user banks U1..U4 (396 slots) are used\n"
                                 "  --replace  replace OUT files that exist; without it they are left alone and\n"
                                 "             nothing is written. IN itself is never written over.\n"
                                 "\n"
                                 "When the programs need more than one OUT file (a bank file per bank, a .p12p or\n"
                                 ".fxp per program), put {n} in OUT's name: files 1, 2, 3 ... are written (e.g.\n"
                                 "'ostrel-lib convert all.syx bank{n}.p12b'). Exit status 1 when anything asked for\n"
                                 "could not be done; then no OUT file was written, or the message says which were.\n";

// Gives the noun that messages use for each format; Format::unknown falls out of the switch to the
// plain word "file".
juce::String formatName (Format format)
{
    switch (format)
    {
        case Format::sysEx: return "SysEx file";
        case Format::program: return "single program file";
        case Format::bank: return "program bank file";
        case Format::library: return "library file";
        case Format::presetBank: return "preset bank file";
        case Format::preset: return "preset file";
        case Format::unknown: break;
    }
    return "file";
}

// An absolute path is used as it is; a relative one is resolved against the current working
// directory at the time of the call.
juce::File fileFromArgument (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path)
                                             : juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

struct Loaded
{
    // Left empty whenever error is set.
    std::vector<ProgramFile::Program> programs;
    juce::String error; // empty when the programs were read
};

juce::String sizeText (int64_t bytes) { return juce::String (bytes) + " bytes"; }

// The checks run in order and the first one that fails sets the error: an unknown extension, a
// folder, a missing file, then a size above the format's limit. The size check comes before
// loadFileAsData, so an oversized file is never read into memory. A file that parses to zero
// programs is also an error, so callers only need to test error.
Loaded load (const juce::String& path)
{
    Loaded loaded;
    const auto format = ProgramFile::formatOf (path);
    const auto file = fileFromArgument (path);
    const auto limit = (int64_t) ProgramFile::maxFileBytes (format);
    if (format == Format::unknown)
        loaded.error = path + ": not a file of programs (use .syx, .p12p, .p12b, .p12l, .fxb or .fxp)";
    else if (file.isDirectory())
        loaded.error = path + ": is a folder, not a file";
    else if (! file.existsAsFile())
        loaded.error = path + ": no such file";
    else if (file.getSize() > limit)
        loaded.error = path + ": " + sizeText (file.getSize()) + " is more than any " + formatName (format) +
                       " of the Prophet 12 holds (at most " + sizeText (limit) + "); not read";
    else
    {
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes))
            loaded.error = path + ": cannot be read";
        else
        {
            loaded.programs =
                ProgramFile::read (format, static_cast<const uint8_t*> (bytes.getData()), bytes.getSize());
            if (loaded.programs.empty())
                loaded.error = path + ": holds no program (not a " + formatName (format) + " of the Prophet 12?)";
        }
    }
    return loaded;
}

// A name as the terminal may show it: control characters (C0, DEL and C1, which a terminal would
// act on) become \xNN, so a crafted file cannot set the title or clear the screen.
juce::String safeText (const juce::String& text)
{
    juce::String shown;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Escapes C0 (0x00–0x1F), DEL (0x7F) and C1 (0x80–0x9F). Escape (27) becomes \x1B, and tab
        // (9) becomes \x09 because the hex text "9" is padded to two digits.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            shown << "\\x" << juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 2);
        else
            shown << juce::String::charToString (c);
    }
    return shown;
}

juce::String programLine (const ProgramFile::Program& p, int placeWidth)
{
    const auto place = juce::String (p.place).paddedLeft (' ', placeWidth);
    // Uses the full location when both bank and slot are known, "P n" with a one-based slot when
    // only the slot is known (slot 0 shows as "P 1"), and "-" otherwise. The columns are padded so
    // that lines of one file line up.
    const auto location = (p.bank >= 0 && p.slot >= 0) ? Bank_Program::locationText (p.bank, p.slot)
                          : p.slot >= 0                ? "P " + juce::String (p.slot + 1)
                                                       : juce::String ("-");
    return place + "  " + location.paddedRight (' ', 8) + "  " +
           safeText (p.name()).paddedRight (' ', ProgramDump::kNameLength) + "  " +
           ParDes::categoryText (p.category()) + "\n";
}

// Each file is handled on its own: a file that fails writes its error and sets status 1, and the
// remaining files are still listed.
int list (const juce::StringArray& files, juce::String& out, juce::String& err)
{
    if (files.isEmpty())
    {
        err << "ostrel-lib list: no file given\n" << kListHelp;
        return kUsage;
    }

    int status = kOk;
    for (const auto& path : files)
    {
        const auto loaded = load (path);
        if (loaded.error.isNotEmpty())
        {
            err << loaded.error << "\n";
            status = kFailed;
            continue;
        }
        const auto count = (int) loaded.programs.size();
        out << path << ": " << count << (count == 1 ? " program" : " programs") << " ("
            << formatName (ProgramFile::formatOf (path)) << ")\n";
        // The place column is as wide as the largest place, and never narrower than four.
        const auto placeWidth = juce::jmax (4, juce::String (count).length());
        for (const auto& p : loaded.programs)
            out << programLine (p, placeWidth);
    }
    return status;
}

struct ConvertOptions
{
    bool replace = false; // an existing output may be replaced
    bool factory = false; // dumps may address the factory banks
    juce::StringArray files;
    juce::String unknown; // the first option not known, if any
};

// Options may come before, between or after the file names. Only the first unknown "--" word is
// kept for the message. Any other word, including one that starts with a single dash, counts as a
// file.
ConvertOptions convertOptions (const juce::StringArray& words)
{
    ConvertOptions o;
    for (const auto& w : words)
    {
        if (w == "--replace")
            o.replace = true;
        else if (w == "--factory")
            o.factory = true;
        else if (w.startsWith ("--") && o.unknown.isEmpty())
            o.unknown = w;
        else
            o.files.add (w);
    }
    return o;
}

// Whether two paths name one file, also through a link or another spelling of the path.
bool sameFile (const juce::File& a, const juce::File& b)
{
    // First compares the paths as written, then the targets of links. If both differ, it falls
    // back to device and inode numbers, which only match when both files exist, so an output that
    // does not exist yet never counts as the input.
    if (a == b || a.getLinkedTarget() == b.getLinkedTarget())
        return true;
    struct stat sa, sb;
    return stat (a.getFullPathName().toRawUTF8(), &sa) == 0 && stat (b.getFullPathName().toRawUTF8(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The programs of one output file.
using Piece = std::vector<ProgramFile::Program>;

// The programs cut into output files: a bank file per bank they are placed in, else as many per file
// as the form takes.
std::vector<Piece> piecesOf (const std::vector<ProgramFile::Program>& programs, Format format)
{
    std::vector<Piece> pieces;
    // Bank output gets one piece per bank, in bank order 0 to kBanks - 1, and each piece holds
    // that bank's programs in input order.
    if (format == Format::bank)
    {
        for (int bank = 0; bank < ProgramDump::kBanks; ++bank)
        {
            Piece piece;
            for (const auto& p : programs)
                if (p.bank == bank)
                    piece.push_back (p);
            if (! piece.empty())
                pieces.push_back (std::move (piece));
        }
        return pieces;
    }
    // A capacity of 0 means no limit, so all programs go into one piece. For example, 250 programs
    // with a capacity of 99 become pieces of 99, 99 and 52.
    const auto capacity = (size_t) ProgramFile::capacityOf (format);
    const auto size = capacity > 0 ? capacity : programs.size();
    for (size_t start = 0; start < programs.size(); start += size)
        pieces.emplace_back (programs.begin() + (long) start,
                             programs.begin() + (long) juce::jmin (programs.size(), start + size));
    return pieces;
}

int convert (const juce::StringArray& words, juce::String& out, juce::String& err)
{
    const auto options = convertOptions (words);
    if (options.unknown.isNotEmpty())
    {
        err << "ostrel-lib convert: unknown option '" << options.unknown << "'\n" << kConvertHelp;
        return kUsage;
    }
    if (options.files.size() != 2)
    {
        err << "ostrel-lib convert: give one input and one output file\n" << kConvertHelp;
        return kUsage;
    }

    const auto& inPath = options.files[0];
    const auto& outPath = options.files[1];
    const auto outFormat = ProgramFile::formatOf (outPath);
    if (outFormat == Format::unknown)
    {
        err << outPath << ": cannot write this kind of file (use .syx, .p12p, .p12b, .p12l, .fxb or .fxp)\n";
        return kFailed;
    }

    const auto input = fileFromArgument (inPath);
    // When OUT has no {n}, OUT is compared with IN before the input is loaded. Numbered names are
    // compared once each has been expanded in the loop below.
    if (! outPath.contains (kCounter) && sameFile (fileFromArgument (outPath), input))
    {
        err << outPath << ": is the input file; write the programs to another file\n";
        return kFailed;
    }

    const auto loaded = load (inPath);
    if (loaded.error.isNotEmpty())
    {
        err << loaded.error << "\n";
        return kFailed;
    }

    // Dumps are addressed to slots: each program gets one of its own before anything is cut.
    auto programs = loaded.programs;
    // Only .syx and .p12b output are made of dumps, so only these are given slots. Placement
    // starts from bank 0, and the --factory flag decides whether the factory banks may be used. An
    // error from place, such as a slot named twice, stops the command before anything is cut or
    // written.
    if (outFormat == Format::sysEx || outFormat == Format::bank)
    {
        auto placed = ProgramFile::place (std::move (programs), 0, options.factory);
        if (placed.error.isNotEmpty())
        {
            err << inPath << ": " << placed.error << "\n";
            return kFailed;
        }
        programs = std::move (placed.programs);
    }

    const auto pieces = piecesOf (programs, outFormat);
    const bool numberedOutput = outPath.contains (kCounter);
    // If the programs fill more than one file, a {n} in OUT is required. Without it the command
    // fails rather than writing only the first file.
    if (pieces.size() > 1 && ! numberedOutput)
    {
        err << inPath << " holds " << (int) programs.size() << " programs, which make " << (int) pieces.size() << " "
            << formatName (outFormat) << "s" << (outFormat == Format::bank ? " (one per bank)" : "") << ": put "
            << kCounter << " in the output name to write several files\n";
        return kFailed;
    }

    // Every target is checked before the first is written, so a refusal leaves every file as it was.
    juce::StringArray targets;
    for (size_t n = 1; n <= pieces.size(); ++n)
    {
        // Files are numbered from 1, and every {n} in the name is replaced: "bank{n}.p12b" gives
        // "bank1.p12b", "bank2.p12b" and so on.
        const auto target = numberedOutput ? outPath.replace (kCounter, juce::String ((int) n)) : outPath;
        const auto file = fileFromArgument (target);
        if (sameFile (file, input))
        {
            err << target << ": is the input file; write the programs to another file\n";
            return kFailed;
        }
        if (file.isDirectory())
        {
            err << target << ": is a folder\n";
            return kFailed;
        }
        if (file.exists() && ! options.replace)
        {
            err << target << ": exists; give --replace to replace it\n";
            return kFailed;
        }
        targets.add (target);
    }

    // Pieces are written in order. If a write fails, the message names the i targets already
    // written before it, which stay in place.
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const auto& target = targets[(int) i];
        const auto bytes = ProgramFile::write (outFormat, pieces[i]);
        // An empty result from ProgramFile::write counts as a failure, and nothing is written for
        // that target.
        if (bytes.isEmpty())
        {
            err << target << ": nothing to write\n";
            return kFailed;
        }
        const auto result = writeAtomicallyWithReason (fileFromArgument (target), bytes.getData(), bytes.getSize());
        if (result.failed())
        {
            err << target << ": cannot be written (" << result.getErrorMessage() << ")";
            if (i > 0)
                err << "; " << targets.joinIntoString (", ", 0, (int) i) << " were written";
            err << "\n";
            return kFailed;
        }
        const auto count = (int) pieces[i].size();
        out << target << ": " << count << (count == 1 ? " program" : " programs") << " written\n";
    }
    return kOk;
}
} // namespace

// The command must be the first word. A "--help" or "-h" anywhere after list or convert prints
// that command's help instead of running it. "help" is recognised only as the first word.
int runLibCommand (const juce::StringArray& args, juce::String& out, juce::String& err)
{
    if (args.isEmpty())
    {
        err << kHelp;
        return kUsage;
    }

    const auto command = args[0];
    juce::StringArray rest (args);
    rest.remove (0);
    const bool wantsHelp = rest.contains ("--help") || rest.contains ("-h");

    if (command == "--help" || command == "-h" || command == "help")
    {
        out << kHelp;
        return kOk;
    }
    if (command == "list")
    {
        if (wantsHelp)
        {
            out << kListHelp;
            return kOk;
        }
        return list (rest, out, err);
    }
    if (command == "convert")
    {
        if (wantsHelp)
        {
            out << kConvertHelp;
            return kOk;
        }
        return convert (rest, out, err);
    }

    err << "ostrel-lib: unknown command '" << command << "'\n\n" << kHelp;
    return kUsage;
}

int finishOutput (const juce::String& out, int status, std::ostream& stream, std::ostream& errors)
{
    // errno is cleared first so that a value left over from earlier work is not reported as the
    // cause.
    errno = 0;
    stream << out.toStdString();
    stream.flush();
    if (stream.good())
        return status;
    errors << "ostrel-lib: the output could not be written (" << (errno != 0 ? std::strerror (errno) : "stream failed")
           << ")\n";
    errors.flush();
    // A failed write turns success into status 1 but keeps an earlier failure status: 2 stays 2
    // and 1 stays 1.
    return status == kOk ? kFailed : status;
}
