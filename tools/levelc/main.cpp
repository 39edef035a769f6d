// sk-levelc: the level compiler. Turns a level source (levels/README.md) into a stage file, and a
// stage file back into its source.
//
//   sk-levelc compile [--werror] SOURCE.txt STAGEFILE
//   sk-levelc decompile STAGEFILE SOURCE.txt
//
// Decompiling prints the one canonical text of a stage: compiling it gives back the stage file
// byte for byte, and a source in canonical form decompiles back to itself.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "data/stagecodec.h"
#include "leveltext.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

int usage(const std::string& why) {
  std::cerr << "sk-levelc: " << why << "\n"
            << "usage: sk-levelc compile [--werror] SOURCE.txt STAGEFILE\n"
            << "       sk-levelc decompile STAGEFILE SOURCE.txt\n";
  return 2;
}

bool readfile(const std::string& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Written beside the target and renamed over it, so a failed run never leaves half a file.
bool writefile(const std::string& path, const Bytes& bytes) {
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::remove(partial.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) std::remove(partial.c_str());
  return !ec;
}

std::string where(const std::string& file, int line) {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

int compile(const std::string& src, const std::string& out, bool werror) {
  Bytes text;
  if (!readfile(src, text)) {
    std::cerr << "sk-levelc: cannot read " << src << "\n";
    return 1;
  }
  data::StageFile stage;
  levelc::Note error;
  std::vector<levelc::Note> warnings;
  if (!levelc::parselevel(std::string(text.begin(), text.end()), stage, error, warnings)) {
    std::cerr << where(src, error.line) << ": error: " << error.text << "\n";
    return 1;
  }
  for (const levelc::Note& w : warnings)
    std::cerr << where(src, w.line) << ": " << (werror ? "error" : "warning") << ": " << w.text
              << "\n";
  if (werror && !warnings.empty()) return 1;
  Bytes bytes;
  std::string why;
  if (!data::encodestage(stage, bytes, why)) {
    std::cerr << src << ": error: " << why << "\n";
    return 1;
  }
  if (!writefile(out, bytes)) {
    std::cerr << "sk-levelc: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}

int decompile(const std::string& in, const std::string& out) {
  Bytes bytes;
  if (!readfile(in, bytes)) {
    std::cerr << "sk-levelc: cannot read " << in << "\n";
    return 1;
  }
  data::StageFile stage;
  std::string why;
  if (!data::decodestage(bytes, stage, why)) {
    std::cerr << in << ": not a stage file: " << why << "\n";
    return 1;
  }
  // The game never reads past the decorations, but a text that dropped those bytes would not
  // compile back to this file.
  if (data::stagesize(stage) != bytes.size()) {
    const std::size_t extra = bytes.size() - data::stagesize(stage);
    std::cerr << in << ": " << extra << (extra == 1 ? " byte follows" : " bytes follow")
              << " the stage; a level source cannot hold them\n";
    return 1;
  }
  const std::string text = levelc::formatlevel(stage);
  if (!writefile(out, Bytes(text.begin(), text.end()))) {
    std::cerr << "sk-levelc: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage("no command");
  const std::string command = args[0];
  args.erase(args.begin());
  bool werror = false;
  std::vector<std::string> files;
  for (const std::string& a : args) {
    if (a == "--werror" && command == "compile") {
      werror = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return usage("unknown option " + a);
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return usage(command + " takes two files");
  if (command == "compile") return compile(files[0], files[1], werror);
  if (command == "decompile") return decompile(files[0], files[1]);
  return usage("unknown command " + command);
}
