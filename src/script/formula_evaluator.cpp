#include "script/formula_evaluator.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/number_text.h"
#include "engine/core/regex.h"
#include "script/condition_text.h"

namespace ADV::Common {
namespace {

using Engine::NumberText::FormatGeneral7;
using Engine::NumberText::ParseFloat;
using Engine::NumberText::ParseInt32;

const Engine::Regex& FormulaHead() {
  static const Engine::Regex re(R"(^\s*([a-zA-Z0-9\[\]]*)\s*(.*)$)");
  return re;
}
const Engine::Regex& FormulaStep() {
  static const Engine::Regex re(R"(([\+\-\*\/])\s*([a-zA-Z0-9\[\]]*)\s*)");
  return re;
}

// nullopt: the form does not occur. A form whose element number exceeds int gives an empty
// inner value, so that a later form is not tried instead.
std::optional<std::optional<ConditionParts>> ToParts(const std::optional<ConditionText::NameAndNumber>& form) {
  if (!form) return std::nullopt;
  const auto index = ParseInt32(form->number);
  if (!index) return std::optional<ConditionParts>();
  return std::optional<ConditionParts>(ConditionParts{form->name, form->number, *index});
}

}  // namespace

std::optional<ConditionParts> FormulaEvaluator::SplitCondition(std::string_view input) {
  if (auto parts = ToParts(ConditionText::FindIndexed(input))) return *parts;
  if (auto parts = ToParts(ConditionText::FindColon(input))) return *parts;
  if (!ConditionText::HasDigit(input)) return std::nullopt;
  const auto value = ParseInt32(input);
  if (!value) return std::nullopt;
  return ConditionParts{std::string_view(), input, *value};
}

std::optional<VariableRef> FormulaEvaluator::ParseCondition(std::string_view input) {
  const auto parts = SplitCondition(input);
  if (!parts) return std::nullopt;
  return VariableRef{std::string(parts->name), parts->index};
}

std::optional<int> FormulaEvaluator::GetValueFromName(std::string_view name, int index) const {
  if (name.empty()) return index;
  if (variables_ == nullptr) return std::nullopt;
  if (name == "lwrk") return variables_->Read(VariableArray::Lwrk, index);
  if (name == "gwrk") return variables_->Read(VariableArray::Gwrk, index);
  if (name == "lflg") return variables_->Read(VariableArray::Lflg, index);
  if (name == "gflg") return variables_->Read(VariableArray::Gflg, index);
  return std::nullopt;
}

std::vector<std::string> FormulaEvaluator::GetFormulaListFromString(std::string_view value) {
  std::vector<std::string> list;
  const auto head = FormulaHead().Search(value);
  if (!head) return list;
  list.emplace_back(head->Group(1));
  const std::string_view rest = head->Group(2);
  for (const auto& step : FormulaStep().SearchAll(rest)) {
    list.emplace_back(step.Group(1));
    list.emplace_back(step.Group(2));
  }
  return list;
}

std::optional<int> FormulaEvaluator::ResolveOperand(std::string_view text) const {
  if (const auto ref = ParseCondition(text)) return GetValueFromName(*ref);
  // Intermediate results of eight or more digits travel in exponent form ("1.234568E+07");
  // read them back as the number they stand for rather than failing the whole formula.
  const auto real = ParseFloat(text);
  if (!real || !std::isfinite(*real) || std::fabs(*real) >= 2147483648.0f) return std::nullopt;
  return static_cast<int>(std::trunc(*real));
}

std::optional<float> FormulaEvaluator::Calc(std::string_view value1, std::string_view op,
                                            std::string_view value2) const {
  const auto a = ResolveOperand(value1);
  const auto b = ResolveOperand(value2);
  if (!a || !b) return std::nullopt;
  // 32-bit integer arithmetic that wraps, as the scripts' integers always have.
  const auto ua = static_cast<std::uint32_t>(*a);
  const auto ub = static_cast<std::uint32_t>(*b);
  if (op == "+") return static_cast<float>(static_cast<std::int32_t>(ua + ub));
  if (op == "-") return static_cast<float>(static_cast<std::int32_t>(ua - ub));
  if (op == "*") return static_cast<float>(static_cast<std::int32_t>(ua * ub));
  if (op == "/") {
    if (*b == 0 || (*a == std::numeric_limits<int>::min() && *b == -1)) return std::nullopt;
    return static_cast<float>(*a / *b);
  }
  return std::numeric_limits<float>::lowest();
}

// One left-to-right pass that reduces every opA/opB operator with its neighbours: the same
// as reducing the first such operator again and again, in linear time. Results travel on as
// text, as they always have, so rounding to seven digits happens after every step.
bool FormulaEvaluator::ReduceAll(std::vector<std::string>& list, char opA, char opB) const {
  std::vector<std::string> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& entry = list[i];
    const bool reduces = entry.size() == 1 && (entry[0] == opA || entry[0] == opB);
    if (!reduces) {
      out.push_back(std::move(list[i]));
      continue;
    }
    if (out.empty() || i + 1 >= list.size()) return false;
    const auto result = Calc(out.back(), entry, list[i + 1]);
    if (!result) return false;
    out.back() = FormatGeneral7(*result);
    ++i;  // the right operand is consumed
  }
  list = std::move(out);
  return true;
}

std::optional<float> FormulaEvaluator::CalcFromFormulaList(std::vector<std::string> list) const {
  if (!ReduceAll(list, '*', '/') || !ReduceAll(list, '+', '-') || list.size() != 1) return std::nullopt;
  if (const auto value = ParseFloat(list.front())) return value;
  // A lone variable reference gives the variable's value.
  if (const auto value = ResolveOperand(list.front())) return static_cast<float>(*value);
  return std::nullopt;
}

}  // namespace ADV::Common
