#pragma once
#include <string>
#include <variant>
#include <vector>

// Integer ranges and uniformly random permutations of them: play orders, the word grid's
// draws and the bonus tiles' order.
class ArrayControl {
public:
    // The integers range_min .. range_max in order; empty when range_max < range_min.
    static std::vector<int> createVector(int range_min, int range_max);
    // A uniformly random permutation of range_min .. range_max.
    static std::vector<int> randomVector(int range_min, int range_max);
    // A uniformly random permutation of the given list, which is left empty.
    static std::vector<int> randomizeVector(std::vector<int>& ordered_vector);

    // The same on untyped lists, for callers that hold mixed values.
    using Value = std::variant<int, double, std::string>;
    using Array = std::vector<Value>;

    Array createArray(int range_min, int range_max) const;
    Array randomArray(int range_min, int range_max) const;
    Array randomizeArray(Array& ordered_array) const;
    // The distinct values as texts, each at its first occurrence, in input order; values that
    // read the same as text (1 and 1.0 and "1") count once.
    std::vector<std::string> remove_duplicates(const Array& input) const;

    // A value as text: numbers in their shortest decimal form.
    static std::string text(const Value& value);
};
