#include "refusal/refusal.h"

#include "refusal/argument_text.h"

namespace quorvel {

namespace {

// A mention is this byte and one more for the field. Quoted arguments never hold it (shown()
// writes every control byte as \xHH), so a reason's own text cannot be taken for one.
constexpr char kMention = '\x1D';
constexpr int kFirstFieldByte = 0x20;

std::string withMentions(const std::string& text, FieldName name) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kMention && i + 1 < text.size()) {
      out += name(static_cast<Field>(static_cast<unsigned char>(text[++i]) - kFirstFieldByte));
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string mention(Field field) {
  return std::string(1, kMention) + static_cast<char>(kFirstFieldByte + static_cast<int>(field));
}

std::string refusalText(const Refusal& refusal, FieldName name) {
  const std::string reason = withMentions(refusal.reason, name);
  switch (refusal.form) {
    case Refusal::Form::AfterValue:
      return name(refusal.field) + " " + quotedArgument(refusal.value) + " " + reason;
    case Refusal::Form::AfterName:
      return name(refusal.field) + ": " + reason;
    case Refusal::Form::Whole:
      break;
  }
  return reason;
}

}  // namespace quorvel
