// The resource pak: one archive file holding pictures, sounds, tables and levels, lightly
// scrambled. An entry is never loaded from the archive itself; `pak` copies it, unscrambled, into
// an ordinary file in the current folder and hands back that file's name, and `pakclean` deletes
// the copies again once they are loaded.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace data {

// The open archive's directory. Slots 1..packcount are filled; slot 0 is never used.
struct Pak {
  static constexpr int kMaxEntries = 1000;

  std::string packname;  // file name of the open archive
  int packcount = 0;     // entries in the directory, never more than kMaxEntries
  std::array<std::string, kMaxEntries + 1> pakfiles;  // entry names, upper-cased
  std::array<int, kMaxEntries + 1> paklocate{};       // absolute position of each entry's data
  std::array<int, kMaxEntries + 1> paksize{};         // length of each entry in bytes
  std::int32_t key = 0;  // word key of the scrambling; 0 for a plain archive
  int exeoffset = 0;     // where the archive begins inside its file (0 unless appended)
  std::string pakapnd;   // prefix of the extracted copies' names ("TMP")
  std::string scratch;   // folder of copies that could not go in the current folder, "" if none
};

// Opens an archive and reads its directory, replacing the one open before. A missing archive
// falls back to "Data.bin". Returns false, with an empty directory, when no readable archive is
// found or its header does not point inside the file.
bool pakinit(platform::FileSystem& fs, Pak& p, const std::string& name, std::int32_t wordKey,
             const std::string& prefix, std::int32_t positionKey);

// pakinit with the build's keys and the game's prefix "TMP" for extracted copies: how the game
// opens DATA.BIN and LEVELS.BIN.
bool openpak(platform::FileSystem& fs, Pak& p, const std::string& name);

// The name to load for `name`: prefix + `name` (in the caller's letters) after extracting the
// entry, or `name` itself when the archive has no usable entry of that name. When the current
// folder cannot take the copy, it is made in the file layer's scratch folder and that path is
// returned.
std::string pak(platform::FileSystem& fs, Pak& p, const std::string& name);

// True when the open archive's directory holds an entry of that name, in any letter case.
bool inpak(const Pak& p, const std::string& name);

// Deletes the extracted copy of every directory entry, in the scratch folder too. The loading-bar
// step that follows each clean-up belongs to the caller.
void pakclean(platform::FileSystem& fs, Pak& p);

// Extracts an entry under its own name, without the prefix (textures a model refers to), and
// returns `name` unchanged whether or not it was found.
std::string texpak(platform::FileSystem& fs, Pak& p, const std::string& name);

// Extracts every texture a model file names that is not already in the current folder.
void texcheck(platform::FileSystem& fs, Pak& p, const std::string& modelFile);

// Deletes, for every directory entry, the file named exactly as the entry.
void texpakclean(platform::FileSystem& fs, Pak& p);

// The first four characters of `s` as a little-endian word, the first in the lowest byte.
int svl(const std::string& s);

}  // namespace data
