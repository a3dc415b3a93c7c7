// PropertyCheck: gathers one property's comparison over many items — how many were compared,
// how many differ, and the worst case — and adds one PropertyDiff to the report if any differ.
// A difference that is not a number (a missing record, another name) is worse than any number.
#pragma once

#include <optional>
#include <string>

#include "modeldiff/DiffReport.h"

namespace kw {

class PropertyCheck {
 public:
  explicit PropertyCheck(std::string property, DiffKind kind = DiffKind::Differs)
      : property_(std::move(property)), kind_(kind) {}

  // One more item compared.
  void Item() { ++of_; }
  void Items(int64_t n) { of_ += n; }
  // An item that is off by `amount` (beyond its tolerance).
  void Off(double amount, std::string worst) {
    ++count_;
    if (worst_.empty() || (!qualitative_ && amount > amount_)) {
      amount_ = amount;
      worst_ = std::move(worst);
    }
  }
  // An item that differs in a way no number measures.
  void Differs(std::string worst) {
    ++count_;
    if (!qualitative_) {
      qualitative_ = true;
      worst_ = std::move(worst);
    }
  }
  bool Found() const { return count_ > 0; }
  int64_t Count() const { return count_; }

  void Into(DiffReport& report) const {
    if (count_ == 0) return;
    PropertyDiff d;
    d.property = property_;
    d.worst = worst_;
    if (!qualitative_) d.amount = amount_;
    d.count = count_;
    d.of = of_;
    d.kind = kind_;
    report.Add(std::move(d));
  }

 private:
  std::string property_;
  DiffKind kind_;
  std::string worst_;
  double amount_ = 0;
  bool qualitative_ = false;
  int64_t count_ = 0;
  int64_t of_ = 0;
};

}  // namespace kw
