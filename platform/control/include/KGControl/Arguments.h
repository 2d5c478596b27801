#pragma once
// The words after a verb, checked against the verb's grammar in the table
// (Verbs.h) and read by name.
//
// A grammar is one or more forms separated by " | ". A form's words are:
//   NAME:shape      a value; shapes: number, index (0, 1, ...), seconds
//                   (0 or more), scale (above 0, at most 8), word (not
//                   empty), text (anything), file (a host path), device (a
//                   device path, from /), picture (a host path ending in
//                   .png, .jpg or .jpeg), video (one ending in .mp4 or .webm)
//   NAME=a|b|c      one of the listed words
//   word            that word itself
//   [--flag]        a flag
//   [--name V:shape] an option with a value
//   [--target]      `--target springboard|ID`
//   [A:shape B:shape] values given together or not at all (at the end)
// Options may stand anywhere among the values.
#include <KGCore/OutcomeOf.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kg::control {

using Words = std::vector<std::string>;
struct Verb;

class Arguments {
 public:
  using Words = kg::control::Words;
  // Which form of the grammar the words matched, from 0.
  size_t form() const { return form_; }
  // A flag, option, literal word or value that was given.
  bool has(std::string_view name) const { return values_.find(name) != values_.end(); }
  // The value of a NAME, NAME=choice or --option; empty when not given.
  const std::string& text(std::string_view name) const;
  double number(std::string_view name, double fallback = 0) const;
  int index(std::string_view name) const;
  // The words as given.
  const Words& words() const { return words_; }
  // The words without an option and its value.
  Words wordsWithout(std::string_view option) const;
  // Changes a value and the word it came from (kgsim makes host paths absolute).
  void set(std::string_view name, std::string value);
  // The names of the host paths among the values.
  const std::vector<std::string>& files() const { return files_; }

 private:
  friend struct ArgumentReader;
  size_t form_ = 0;
  Words words_;
  std::map<std::string, std::string, std::less<>> values_;
  std::map<std::string, size_t, std::less<>> positions_;
  std::vector<std::string> files_;
};

// The words after the verb read by its grammar, or refused with one sentence
// that says what is missing or wrong.
OutcomeOf<Arguments> parseArguments(const Verb& verb, const Words& words);
// The grammar as the usage shows it: "X Y [--target springboard|ID]".
std::string usageArguments(const Verb& verb);
// What a shell may offer after the verb: its literal words, the words of
// its choices and its options; and whether it takes a host file.
std::vector<std::string> completionWords(const Verb& verb);
bool takesHostFile(const Verb& verb);

}  // namespace kg::control
