// Variable references and the small integer formulas of the scripts: `lflg[3]`, `gwrk:2`,
// `7`, and `lwrk[0] + 2 * gwrk[1]` (multiplication and division first, each level left to
// right, every step an integer operation whose result travels on as text).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/variable_source.h"

namespace ADV::Common {

struct VariableRef {
  std::string name;  // empty for an immediate value
  int index = 0;     // the element, or the immediate value itself
  bool operator==(const VariableRef&) const = default;
};

// A reference split into views of its input: name (empty for an immediate value) and number
// text (the whole input for an immediate), with the number's value.
struct ConditionParts {
  std::string_view name;
  std::string_view number;
  int index = 0;
};

class FormulaEvaluator {
 public:
  explicit FormulaEvaluator(const IVariableSource* variables = nullptr) : variables_(variables) {}
  void SetVariables(const IVariableSource* variables) { variables_ = variables; }

  // `name[n]`, `name:n` or a decimal integer, found anywhere in the input; none when the
  // input has no such form.
  static std::optional<VariableRef> ParseCondition(std::string_view input);
  static std::optional<ConditionParts> SplitCondition(std::string_view input);

  // The variable's value, the immediate value for an empty name, none for an unknown name
  // (or when no variables are bound).
  std::optional<int> GetValueFromName(std::string_view name, int index) const;
  std::optional<int> GetValueFromName(const VariableRef& ref) const {
    return GetValueFromName(ref.name, ref.index);
  }

  static std::vector<std::string> GetFormulaListFromString(std::string_view value);

  // The formula's value; none when an operand is neither a number nor a known variable, or an
  // operation has no integer result (division by zero).
  std::optional<float> CalcFromFormulaList(std::vector<std::string> formulaList) const;
  std::optional<float> Calc(std::string_view value1, std::string_view op,
                            std::string_view value2) const;
  std::optional<float> CalcFromString(std::string_view value) const {
    return CalcFromFormulaList(GetFormulaListFromString(value));
  }

 private:
  std::optional<int> ResolveOperand(std::string_view text) const;
  bool ReduceAll(std::vector<std::string>& list, char opA, char opB) const;

  const IVariableSource* variables_;
};

}  // namespace ADV::Common
