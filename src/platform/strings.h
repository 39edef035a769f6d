// String and number commands of the runtime, as the game uses them: 1-based positions,
// byte strings, and conversions that round floats to the nearest integer, ties to even.
#pragma once

#include <string>

namespace platform {

std::string Left(const std::string& s, int n);
std::string Right(const std::string& s, int n);
// Characters from 1-based position `pos`; a negative count takes the rest.
std::string Mid(const std::string& s, int pos, int count = -1);
std::string Upper(const std::string& s);
std::string Lower(const std::string& s);
std::string Trim(const std::string& s);  // spaces and tabs at both ends
// 1-based position of `sub` in `s`, searching from `start`; 0 when absent.
int Instr(const std::string& s, const std::string& sub, int start = 1);
int Len(const std::string& s);
std::string Chr(int code);
int Asc(const std::string& s);  // code of the first character, -1 for ""
std::string Str(int value);
// The decimal number at the start of `s` (after spaces, an optional sign); 0 when there is none.
int ToInt(const std::string& s);

// Float to integer as the runtime converts: round to nearest, ties to even; saturates at the
// int range.
int RoundToInt(double v);
float Sin(float degrees);
float Cos(float degrees);

}  // namespace platform
