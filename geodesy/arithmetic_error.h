#pragma once

#include <stdexcept>
#include <string>

namespace wayfrel {

// The one error the numeric and text core raises: a division by zero, an overflow, an
// invalid operation or an unknown datum code. Callers catch it and keep their
// previous results.
class ArithmeticError : public std::runtime_error {
  public:
    explicit ArithmeticError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace wayfrel
