// How a name of the model becomes one word of the QC. The compiler splits a QC line at spaces
// and control characters, reads "//", ";" and "#" as the start of a comment, braces as blocks
// and "$" and "%" as its own, and takes a word in double quotes whole. A name is written bare
// only when every character of it is one the compiler keeps inside a bare word; any other name
// goes in double quotes, so that its words never become file names or options of the line.
#pragma once

#include <string>
#include <string_view>

namespace kw::qc {

// True when `name` written bare is read back as this one word: not empty, and only ASCII
// letters, digits and the marks _ . - + @ ! ? ( ) [ ] & ^ ~ = , : ' * < > |.
bool IsBareWord(std::string_view name);

// The name as one QC word: bare when IsBareWord, otherwise in double quotes. A double quote or a
// control character (the loader already writes such bytes as "_") becomes "_", since a quoted
// word cannot hold one.
std::string Word(std::string_view name);

// The name made a bare word, for the places the compiler never reads quoted (the names of flex
// controllers and variables inside the expressions of flex rules): every character IsBareWord
// refuses becomes "_"; an empty name gives `empty`.
std::string BareWord(std::string_view name, std::string_view empty);

}  // namespace kw::qc
