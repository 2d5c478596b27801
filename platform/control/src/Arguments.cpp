/*
 * Turns a verb's grammar string into forms and matches the words of a request against them.
 * parseArguments tries the forms in order; for each one ArgumentReader sorts out the options,
 * checks the positional values and then their count, filling an Arguments as it goes. The first
 * form that fits wins, and when none does, one sentence says why. Usage text, completion words and
 * the host file test come from the same parsed forms, so a change in how a grammar is read shows
 * in them too.
 */
#include <KGControl/Arguments.h>
#include <KGControl/ControlProtocol.h>
#include <KGControl/Verbs.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace kg::control {
namespace {

enum class Kind { Value, Choice, Literal, Flag, Option };

struct Token {
  Kind kind = Kind::Value;
  std::string name;   // NAME, the literal word, or --option
  std::string shape;  // of a value or an option's value
  std::string shown;  // an option's value as the usage shows it
  std::vector<std::string> choices;
  bool optional = false;
};

// Options are kept apart because they may stand anywhere among the words, while values are matched
// by place.
struct Form {
  std::vector<Token> values;  // positional, the optional ones last
  std::vector<Token> options;
};

// Gives at least one part, so an empty grammar becomes one form without values, which accepts no
// words. Empty parts are kept; parseForm skips those that double spaces cause.
std::vector<std::string> split(std::string_view text, std::string_view by) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(by, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + by.size();
  }
}

// `X:number` is a Value named X of shape number, `X=on|off` a Choice of two words, a bare `on` a
// Literal. The colon is looked for first, so the words of a choice cannot contain one.
Token valueToken(const std::string& word) {
  Token t;
  if (auto colon = word.find(':'); colon != std::string::npos) {
    t.name = word.substr(0, colon);
    t.shape = word.substr(colon + 1);
  } else if (auto equals = word.find('='); equals != std::string::npos) {
    t.kind = Kind::Choice;
    t.name = word.substr(0, equals);
    t.choices = split(word.substr(equals + 1), "|");
  } else {
    t.kind = Kind::Literal;
    t.name = word;
  }
  return t;
}

std::string shown(const Token& t) {
  switch (t.kind) {
    case Kind::Value:
      return t.name;
    case Kind::Choice: {
      std::string out;
      for (const auto& c : t.choices) out += (out.empty() ? "" : "|") + c;
      return out;
    }
    case Kind::Option:
      return t.name + " " + t.shown;
    default:
      return t.name;
  }
}

// Brackets mark what may be left out: `X:number [Y:number Z:number] [--all]` gives the values X, Y
// and Z, the last two optional, and the flag --all.
Form parseForm(const std::string& text) {
  Form form;
  bool inGroup = false;
  std::vector<std::string> group;
  // Runs once the closing bracket was read. A group that begins with `--` becomes one option; any
  // other adds each of its words as an optional value.
  auto closeGroup = [&] {
    if (group[0].starts_with("--")) {
      Token t;
      t.name = group[0];
      t.optional = true;
      // The usage shows `springboard|ID`, but there are no choices to check against: any word that
      // is not empty is accepted.
      if (t.name == kTargetOption) {
        t.kind = Kind::Option;
        t.shape = "word";
        t.shown = std::string(kSpringBoardTarget) + "|ID";
      } else if (group.size() == 2) {
        t.kind = Kind::Option;
        Token value = valueToken(group[1]);
        t.shape = value.shape;
        t.choices = value.choices;
        t.shown = value.kind == Kind::Choice ? shown(value) : value.name;
      } else {
        t.kind = Kind::Flag;
      }
      form.options.push_back(t);
    } else {
      for (const auto& word : group) {
        Token t = valueToken(word);
        t.optional = true;
        form.values.push_back(t);
      }
    }
    group.clear();
  };
  for (auto word : split(text, " ")) {
    if (word.empty()) continue;
    if (word.starts_with("[")) {
      inGroup = true;
      word.erase(0, 1);
    }
    bool closes = word.ends_with("]");
    if (closes) word.pop_back();
    if (inGroup) {
      group.push_back(word);
      if (closes) {
        inGroup = false;
        closeGroup();
      }
    } else {
      form.values.push_back(valueToken(word));
    }
  }
  return form;
}

std::vector<Form> formsOf(const Verb& verb) {
  std::vector<Form> forms;
  // The separator includes its spaces, which tells alternative forms from the bare `|` between the
  // words of a choice.
  for (const auto& text : split(verb.grammar, " | ")) forms.push_back(parseForm(text));
  return forms;
}

// Case does not matter, and something must stand before the ending: `A.PNG` passes, `.png` alone
// does not.
bool endsWithAny(const std::string& value, std::initializer_list<std::string_view> endings) {
  std::string lower = value;
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto ending : endings) {
    if (lower.size() > ending.size() && lower.ends_with(ending)) return true;
  }
  return false;
}

// The whole text must be used up: `1e3` is 1000, `12px` is refused. Empty text, values out of
// range, infinities and nan are refused too.
bool readNumber(const std::string& text, double& out) {
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old value would refuse a good
  // number.
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == 0 && errno == 0 && std::isfinite(out);
}

// Refused with what is wrong with a value of that shape.
Outcome checkShape(const std::string& name, const std::string& shape, const std::string& value) {
  double n = 0;
  auto wrong = [&](const std::string& what) {
    return Outcome::refused(name + " must be " + what + ", not `" + value + "`.");
  };
  if (shape == "number" && !readNumber(value, n)) return wrong("a number");
  // The upper limit keeps the cast in Arguments::index within an int. `3` passes; `3.5` differs
  // from its floor and is refused.
  if (shape == "index" && (!readNumber(value, n) || n < 0 || n != std::floor(n) || n > 1e9)) {
    return wrong("a whole number from 0");
  }
  if (shape == "seconds" && (!readNumber(value, n) || n < 0)) {
    return wrong("a number of seconds from 0");
  }
  if (shape == "scale" && (!readNumber(value, n) || n <= 0 || n > kg::control::kMaxSnapshotScale)) {
    return Outcome::refused(kg::control::kSnapshotScaleRange);
  }
  if ((shape == "word" || shape == "file") && value.empty()) {
    return Outcome::refused(name + " must not be empty.");
  }
  if (shape == "picture" && !endsWithAny(value, {".png", ".jpg", ".jpeg"})) {
    return wrong("a file name ending in .png or .jpg");
  }
  if (shape == "video" && !endsWithAny(value, {".mp4", ".webm"})) {
    return wrong("a file name ending in .mp4 or .webm");
  }
  if (shape == "device" && !value.starts_with("/")) {
    return wrong("a device path starting with /");
  }
  // A shape not tested above passes, as does the empty shape of an option with choices, which
  // readOptions checks itself.
  return Outcome::done();
}

bool isChoice(const Token& token, const std::string& word) {
  return std::find(token.choices.begin(), token.choices.end(), word) != token.choices.end();
}

// Paths of the host, which kgsim makes absolute before another process reads them.
bool isHostFile(const std::string& shape) {
  return shape == "file" || shape == "picture" || shape == "video";
}

// Two words give `a or b`, three give `a, b or c`, with `last` as the joining word.
std::string listed(const std::vector<std::string>& words, const char* last) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    out += (i == 0 ? "" : i + 1 == words.size() ? std::string(" ") + last + " " : ", ") + words[i];
  }
  return out;
}

}  // namespace

// The steps of matching words with one form. They write straight into the fields of Arguments and
// a refusal leaves those half filled, so the result counts only when match succeeds.
struct ArgumentReader {
  // Takes the form's options out of the words; the rest are its values, whose
  // places go to `given`.
  static Outcome readOptions(const Form& form, const Words& words, std::vector<size_t>& given,
                             Arguments& out) {
    // A word spelled like one of the form's options is that option wherever it stands. An unknown
    // `--x` is passed on as a value and left to the later checks.
    for (size_t i = 0; i < words.size(); ++i) {
      const Token* option = nullptr;
      for (const auto& o : form.options) {
        if (o.name == words[i]) option = &o;
      }
      if (!option) {
        given.push_back(i);
        continue;
      }
      // Entered for a flag too, which gets no position, so set() and wordsWithout() pass over it.
      out.values_[option->name] = "";
      if (option->kind == Kind::Flag) continue;
      // The next word is the value even when it looks like another option. Moving `i` on also
      // keeps it out of `given`.
      if (++i >= words.size())
        return Outcome::refused(option->name + " needs " + option->shown + ".");
      if (!option->choices.empty() && !isChoice(*option, words[i])) {
        return Outcome::refused(option->name + " must be " + listed(option->choices, "or") +
                                ", not `" + words[i] + "`.");
      }
      if (auto shaped = checkShape(option->name, option->shape, words[i]); !shaped) return shaped;
      // When an option is repeated, its last value and position stand.
      out.values_[option->name] = words[i];
      out.positions_[option->name] = i;
    }
    return Outcome::done();
  }

  // Checks the values given against the form's, in order.
  static Outcome readValues(const std::string& who, const Form& form, const Words& words,
                            const std::vector<size_t>& given, Arguments& out) {
    // Stops at the shorter list and leaves missing or surplus words to checkCount, so that a wrong
    // word is reported before a wrong number of words.
    for (size_t k = 0; k < std::min(given.size(), form.values.size()); ++k) {
      const Token& t = form.values[k];
      const std::string& value = words[given[k]];
      if (t.kind == Kind::Literal && value != t.name) {
        return Outcome::refused(who + " expects `" + t.name + "` here, not `" + value + "`.");
      }
      if (t.kind == Kind::Choice && !isChoice(t, value)) {
        return Outcome::refused(who + " takes " + listed(t.choices, "or") + " there, not `" +
                                value + "`.");
      }
      if (t.kind == Kind::Value) {
        if (auto shaped = checkShape(t.name, t.shape, value); !shaped) return shaped;
        if (isHostFile(t.shape)) out.files_.push_back(t.name);
      }
      out.values_[t.name] = value;
      // An index into the full list of words, options included, because set() and wordsWithout()
      // work on that list.
      out.positions_[t.name] = given[k];
    }
    return Outcome::done();
  }

  static Outcome checkCount(const std::string& who, const Form& form, const Words& words,
                            const std::vector<size_t>& given) {
    size_t required = 0;
    for (const auto& t : form.values) required += t.optional ? 0 : 1;
    auto names = [&](size_t from, size_t to) {
      std::vector<std::string> out;
      for (size_t k = from; k < to; ++k) out.push_back(shown(form.values[k]));
      return listed(out, "and");
    };
    // Names only what is missing: with two required values and one given, the sentence lists the
    // second.
    if (given.size() < required) {
      return Outcome::refused(who + " needs " + names(given.size(), required) + ".");
    }
    if (given.size() > form.values.size()) {
      return Outcome::refused(who + " does not take `" + words[given[form.values.size()]] + "`.");
    }
    // With X required and Y and Z optional, one or three words fit and two are refused. This
    // counts from the front, so optional values must come last in a form.
    if (given.size() > required && given.size() < form.values.size()) {
      return Outcome::refused(who + " takes " + names(required, form.values.size()) +
                              " together or not at all.");
    }
    return Outcome::done();
  }

  static Outcome match(const Verb& verb, const Form& form, size_t formIndex, const Words& words,
                       Arguments& out) {
    const std::string who = "`" + std::string(verb.name) + "`";
    std::vector<size_t> given;
    Outcome matched = readOptions(form, words, given, out);
    if (matched) matched = readValues(who, form, words, given, out);
    if (matched) matched = checkCount(who, form, words, given);
    out.words_ = words;
    out.form_ = formIndex;
    return matched;
  }
};

// The static empty string lets a missing name return a reference that stays valid. A flag that was
// given reads as empty too, so the text does not tell whether it was there.
const std::string& Arguments::text(std::string_view name) const {
  static const std::string none;
  auto it = values_.find(name);
  return it == values_.end() ? none : it->second;
}

double Arguments::number(std::string_view name, double fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? fallback : std::strtod(it->second.c_str(), nullptr);
}

int Arguments::index(std::string_view name) const {
  return static_cast<int>(number(name));
}

// Drops the option's value and the word before it, the option itself. In `a --target b c` the
// position of --target is 2, so indexes 1 and 2 go and `a c` remains.
Words Arguments::wordsWithout(std::string_view option) const {
  Words out;
  for (size_t i = 0; i < words_.size(); ++i) {
    auto at = positions_.find(option);
    if (at != positions_.end() && (i == at->second || i + 1 == at->second)) continue;
    out.push_back(words_[i]);
  }
  return out;
}

// Replaces the value in both places that hold it, so that wordsWithout() returns the new text as
// well. The shape is not checked again, and a name without a position is ignored.
void Arguments::set(std::string_view name, std::string value) {
  auto at = positions_.find(name);
  if (at == positions_.end()) return;
  words_[at->second] = value;
  values_[std::string(name)] = std::move(value);
}

// When no form fits, the first one whose leading literal is the first word explains best. For `on
// | set X:number` and the words `set abc`, the first form complains that it expects `on`, but the
// second gives the answer: X must be a number. Without such a form the first form's sentence is
// used.
OutcomeOf<Arguments> parseArguments(const Verb& verb, const Words& words) {
  auto forms = formsOf(verb);
  std::string first, chosen;
  for (size_t f = 0; f < forms.size(); ++f) {
    Arguments out;
    const Outcome matched = ArgumentReader::match(verb, forms[f], f, words, out);
    if (matched) return out;
    const std::string& error = matched.reason();
    if (f == 0) first = error;
    // The form that its first word names tells best what is wrong.
    const auto& values = forms[f].values;
    if (!values.empty() && !words.empty() && values[0].kind == Kind::Literal &&
        values[0].name == words[0] && chosen.empty()) {
      chosen = error;
    }
  }
  return Outcome::refused(chosen.empty() ? first : chosen);
}

// Each word appears once, in the order of the grammar; an option adds its name but not the choices
// of its value.
std::vector<std::string> completionWords(const Verb& verb) {
  std::vector<std::string> words;
  auto add = [&](const std::string& word) {
    if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
  };
  for (const auto& form : formsOf(verb)) {
    for (const auto& t : form.values) {
      if (t.kind == Kind::Literal) add(t.name);
      for (const auto& c : t.choices) add(c);
    }
    for (const auto& o : form.options) add(o.name);
  }
  return words;
}

bool takesHostFile(const Verb& verb) {
  for (const auto& form : formsOf(verb)) {
    for (const auto& t : form.values) {
      if (isHostFile(t.shape)) return true;
    }
  }
  return false;
}

// Neighbouring optional values share one pair of brackets, even from separate groups, which
// matches the all-or-none rule of checkCount: `X:number [Y:number] [Z:number]` is shown as `X [Y
// Z]`.
std::string usageArguments(const Verb& verb) {
  std::string out;
  for (const auto& form : formsOf(verb)) {
    std::string line;
    auto add = [&](const std::string& word) { line += (line.empty() ? "" : " ") + word; };
    bool inGroup = false;
    for (const auto& t : form.values) {
      std::string word = shown(t);
      if (t.optional && !inGroup) word = "[" + word;
      inGroup = t.optional;
      add(word);
    }
    if (inGroup) line += "]";
    for (const auto& o : form.options) add("[" + shown(o) + "]");
    out += (out.empty() ? "" : " | ") + line;
  }
  return out;
}

}  // namespace kg::control
