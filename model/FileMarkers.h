#pragma once

#include <string_view>

// The ASCII markers, without terminator, that open and close the plug-in's files and chunks. Each is
// written here once; every length is the marker's own size.
namespace FileMarkers
{
// The program library (".p12l", the library window's default file): records between a head and a tail.
inline constexpr std::string_view kLibraryHead = "Mopho  Libr >";
inline constexpr std::string_view kLibraryTail = "< Mopho  Libr";

// The host's state chunks, also the layout of preset files and the start-up program file: a marker,
// the version, then the programs.
inline constexpr std::string_view kBankChunk = "Prophet12OstrelBank";
inline constexpr std::string_view kProgramChunk = "Prophet12OstrelSettings";
inline constexpr std::string_view kChunkVersion = "Version100";

// The bank image file and the embedded factory block: bank images between kDataStart and kDataEnd;
// in the factory block a list follows between kListStart and kListEnd.
inline constexpr std::string_view kDataStart = "Proph12 Data>";
inline constexpr std::string_view kDataEnd = "<Proph12 Data";
inline constexpr std::string_view kListStart = "Proph12pList>";
inline constexpr std::string_view kListEnd = "<Proph12pList";

// Readers step over a head and a tail of the same length.
static_assert (kLibraryHead.size() == kLibraryTail.size());
static_assert (kDataStart.size() == kDataEnd.size() && kListStart.size() == kDataStart.size() &&
               kListEnd.size() == kDataStart.size());
} // namespace FileMarkers
