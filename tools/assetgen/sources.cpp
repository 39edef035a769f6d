/*
 * Finds compiled-in text by its exact name and turns it into cleaned lines or a picture. Both
 * parsers fetch their text through sourceText, so an unknown name throws before any parsing
 * starts. pixelArt then scans for a matching header and throws as well if none is found, so
 * callers never get an empty picture in place of a missing one.
 */
#include "sources.h"

#include <sstream>
#include <stdexcept>

namespace assetgen {
namespace {

struct SourceText {
  const char* name;
  const char* text;
};

#include "sources_data.h"

}  // namespace

// The view points at the compiled-in text itself, so it stays valid after the call.
std::string_view sourceText(std::string_view name) {
  for (const SourceText& s : kSourceTexts) {
    if (name == s.name) return s.text;
  }
  throw std::runtime_error("no source assets/" + std::string(name));
}

std::vector<std::string> sourceLines(std::string_view name) {
  std::vector<std::string> out;
  std::istringstream in{std::string(sourceText(name))};
  std::string line;
  while (std::getline(in, line)) {
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (line.find_first_not_of(' ') != std::string::npos) out.push_back(line);
  }
  return out;
}

Picture pixelArt(std::string_view file, std::string_view name) {
  // Rows of art may hold "#", so the block is read from the raw text, not from sourceLines.
  std::istringstream in{std::string(sourceText(file))};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream head(line);
    std::string word, artName;
    int w = 0, h = 0;
    if (!(head >> word >> artName >> w >> h) || word != "art" || artName != name) continue;
    std::vector<std::string> rows;
    std::vector<std::pair<char, Rgb>> keys;
    while (static_cast<int>(rows.size()) < h && std::getline(in, line)) {
      // Key lines may stand between rows and do not count towards the h rows, but one placed after
      // the last row is not read.
      if (line.rfind("key ", 0) == 0) {
        std::istringstream k(line.substr(4));
        char c = 0;
        int r = 0, g = 0, b = 0;
        k >> c >> r >> g >> b;
        keys.push_back({c, rgb(r, g, b)});
        continue;
      }
      rows.push_back(line);
    }
    Picture p(w, h);
    for (int y = 0; y < h && y < static_cast<int>(rows.size()); ++y) {
      const std::string& row = rows[static_cast<std::size_t>(y)];
      for (int x = 0; x < w && x < static_cast<int>(row.size()); ++x) {
        const char c = row[static_cast<std::size_t>(x)];
        if (c == '.' || c == ' ') continue;
        Rgb colour = rgb(1, 1, 1);
        // There is no early exit, so if a character has two keys the later one wins.
        for (const auto& [k, v] : keys) {
          if (k == c) colour = v;
        }
        p.set(x, y, colour);
      }
    }
    return p;
  }
  throw std::runtime_error("no pixel art " + std::string(name) + " in assets/" + std::string(file));
}

}  // namespace assetgen
