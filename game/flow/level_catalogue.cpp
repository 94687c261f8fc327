/*
 * Turns two JSON texts, a list of levels and a thrift-shop rack, into the typed records of a level
 * catalogue, or refuses them with one line of text naming the first problem. Each text is parsed,
 * read into records through tables that pair a JSON key with a struct member, and then checked
 * against limits that the JSON types cannot express. The rack repeats data held by the levels it
 * points at, so the levels have to be loaded and checked before the rack. The check functions take
 * plain records, so records built in code pass through the same limits as loaded ones.
 */
#include "game/flow/level_catalogue.h"

#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "engine/storage/file_util.h"
#include "engine/storage/json.h"
#include "game/flow/hands_on.h"

namespace game {
namespace {

using engine::Json;

// ---------------------------------------------------------------------------------------------
// Reading. Every reader checks the JSON type before touching the value, so nothing here throws
// on bad data; the first problem is written to `error` as "path: problem" and reading stops.

std::string Join(std::string_view prefix, std::string_view key) {
  // A top-level key stands alone, without a leading dot: "" and "charBuild" give "charBuild",
  // while "mainConfig" and "topTarget" give "mainConfig.topTarget".
  if (prefix.empty()) return std::string(key);
  std::string path(prefix);
  path += '.';
  path += key;
  return path;
}

std::string Indexed(std::string_view path, std::size_t i) {
  return std::string(path) + "[" + std::to_string(i) + "]";
}

// The result is always false, so a reader can record the problem and leave in a single return
// statement.
bool Fail(std::string& error, std::string_view path, std::string_view problem) {
  error = std::string(path) + ": " + std::string(problem);
  return false;
}

std::string Found(const Json& j) {
  return std::string(", found ") + j.type_name();
}

// These declarations must stay ahead of the templates below. A template calling Read on a bool or
// a std::string finds only the overloads declared before it, because argument-dependent lookup
// does not search this unnamed namespace.
bool Read(const Json& j, bool& out, const std::string& path, std::string& error);
bool Read(const Json& j, std::int32_t& out, const std::string& path, std::string& error);
bool Read(const Json& j, float& out, const std::string& path, std::string& error);
bool Read(const Json& j, std::string& out, const std::string& path, std::string& error);
bool Read(const Json& j, CharacterBuild& out, const std::string& path, std::string& error);
bool Read(const Json& j, MainConfiguration& out, const std::string& path, std::string& error);

// Replaces the old content of `out`. The first bad element stops the list, and its index goes into
// the path, as in "mainConfig.clothesName[2]". After a failure `out` holds just the elements
// before the bad one, so the caller has to discard the record.
template <class T>
bool Read(const Json& j, std::vector<T>& out, const std::string& path, std::string& error) {
  if (!j.is_array()) return Fail(error, path, "expected a list" + Found(j));
  out.clear();
  out.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    // The element is read into a local first because std::vector<bool> packs its bits and has no
    // bool& that Read could fill in place.
    T value{};
    if (!Read(j[i], value, Indexed(path, i), error)) return false;
    out.push_back(std::move(value));
  }
  return true;
}

bool Read(const Json& j, bool& out, const std::string& path, std::string& error) {
  if (!j.is_boolean()) return Fail(error, path, "expected true or false" + Found(j));
  out = j.get<bool>();
  return true;
}

bool Read(const Json& j, std::int32_t& out, const std::string& path, std::string& error) {
  // A number written with a fraction, such as 2.5, is refused here instead of being cut down to 2.
  if (!j.is_number_integer()) return Fail(error, path, "expected a whole number" + Found(j));
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  // Unsigned values get their own branch, since one above the int64 maximum would not survive
  // conversion to a signed type. 3000000000 is compared as it stands with 2147483647 and refused,
  // where a plain cast would wrap it.
  if (j.is_number_unsigned()) {
    const auto value = j.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(kMax)) return Fail(error, path, "number out of range");
    out = static_cast<std::int32_t>(value);
    return true;
  }
  // Negative numbers take this path. They are valid as far as the type goes; whether -1 makes
  // sense for a slot or a level number is decided by the later checks.
  const auto value = j.get<std::int64_t>();
  if (value > kMax || value < kMin) return Fail(error, path, "number out of range");
  out = static_cast<std::int32_t>(value);
  return true;
}

bool Read(const Json& j, float& out, const std::string& path, std::string& error) {
  // Whole numbers are accepted too, so a weight can be written as 100 or 100.0.
  if (!j.is_number()) return Fail(error, path, "expected a number" + Found(j));
  const double value = j.get<double>();
  // Converting a double beyond float range is undefined, so refuse it here.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    return Fail(error, path, "number out of range");
  out = static_cast<float>(value);
  return true;
}

bool Read(const Json& j, std::string& out, const std::string& path, std::string& error) {
  if (!j.is_string()) return Fail(error, path, "expected a string" + Found(j));
  out = j.get<std::string>();
  return true;
}

// A record is read through a table of its fields, keyed by the field's own name, in JSON order.
template <class R>
struct FieldReader {
  std::string_view name;
  // A plain function pointer keeps the entry a literal type, which lets the field tables be
  // constexpr.
  bool (*read)(const Json&, R&, const std::string&, std::string&);
};

// The member pointer is a template argument, so each field gets a function of its own with the
// common signature that FieldReader stores. The member's type selects the Read overload, and a
// member of a type without one does not compile.
template <class R, auto Member>
bool ReadMember(const Json& j, R& record, const std::string& path, std::string& error) {
  return Read(j, record.*Member, path, error);
}

// The JSON key is the member's name turned into a string, so the two cannot drift apart. It also
// means that renaming a member changes the key that catalogue files must use.
#define HEMLOFT_FIELD(Record, member)               \
  FieldReader<Record> {                             \
#member, &ReadMember < Record, &Record::member> \
  }

// Walks the keys present in the JSON and not the table, so a field left out of the file keeps the
// value `out` already had, which is the struct's default for a fresh record. Nested records come
// back through here with a longer path.
template <class R, std::size_t N>
bool ReadRecord(const Json& j, R& out, const std::array<FieldReader<R>, N>& fields,
                const std::string& path, std::string& error) {
  if (!j.is_object()) {
    // An empty path marks the outermost record. The message then goes without the "path: " part,
    // and the caller puts the file name and, for a level, its index in front.
    if (path.empty()) {
      error = "expected an object" + Found(j);
      return false;
    }
    return Fail(error, path, "expected an object" + Found(j));
  }
  for (const auto& item : j.items()) {
    const std::string& key = item.key();
    const FieldReader<R>* match = nullptr;
    for (const auto& field : fields) {
      if (field.name == key) {
        match = &field;
        break;
      }
    }
    // Unknown keys are an error so that a misspelled one cannot quietly leave its field at the
    // default: "topTarge" inside mainConfig is reported as "mainConfig.topTarge: unknown field".
    if (!match) return Fail(error, Join(path, key), "unknown field");
    if (!match->read(item.value(), out, Join(path, key), error)) return false;
  }
  return true;
}

// A member added to MainConfiguration needs a line here as well, or files that use it are refused
// with "unknown field". The array's length is deduced from the list, so there is no count to
// update.
constexpr std::array kMainConfigurationFields = {
    HEMLOFT_FIELD(MainConfiguration, isVIP),
    HEMLOFT_FIELD(MainConfiguration, clothesName),
    HEMLOFT_FIELD(MainConfiguration, hangeredClothesName),
    HEMLOFT_FIELD(MainConfiguration, hangeredParentName),
    HEMLOFT_FIELD(MainConfiguration, flipName),
    HEMLOFT_FIELD(MainConfiguration, clothesMat),
    HEMLOFT_FIELD(MainConfiguration, customTop),
    HEMLOFT_FIELD(MainConfiguration, customBottom),
    HEMLOFT_FIELD(MainConfiguration, customDress),
    HEMLOFT_FIELD(MainConfiguration, customWaist),
    HEMLOFT_FIELD(MainConfiguration, customHip),
    HEMLOFT_FIELD(MainConfiguration, customShoe),
    HEMLOFT_FIELD(MainConfiguration, customHair),
    HEMLOFT_FIELD(MainConfiguration, customAcce),
    HEMLOFT_FIELD(MainConfiguration, topTarget),
    HEMLOFT_FIELD(MainConfiguration, bottomTarget),
    HEMLOFT_FIELD(MainConfiguration, dressTarget),
    HEMLOFT_FIELD(MainConfiguration, isSailormoon),
    HEMLOFT_FIELD(MainConfiguration, changeInitial),
    HEMLOFT_FIELD(MainConfiguration, targetBlendChange),
    HEMLOFT_FIELD(MainConfiguration, changeValue),
    HEMLOFT_FIELD(MainConfiguration, changeBlend1),
    HEMLOFT_FIELD(MainConfiguration, targetBlend1),
    HEMLOFT_FIELD(MainConfiguration, blendshapeNum1),
    HEMLOFT_FIELD(MainConfiguration, blendValue1),
    HEMLOFT_FIELD(MainConfiguration, changeBlend2),
    HEMLOFT_FIELD(MainConfiguration, targetBlend2),
    HEMLOFT_FIELD(MainConfiguration, blendshapeNum2),
    HEMLOFT_FIELD(MainConfiguration, blendValue2),
};

// `mainConfig` and `charBuild` are records themselves; their entries lead to the Read overloads
// declared near the top and defined below.
constexpr std::array kLevelFields = {
    HEMLOFT_FIELD(Level, VIPName),    HEMLOFT_FIELD(Level, handsOn),
    HEMLOFT_FIELD(Level, customization),
    HEMLOFT_FIELD(Level, accesories), HEMLOFT_FIELD(Level, belts),
    HEMLOFT_FIELD(Level, hair),       HEMLOFT_FIELD(Level, shoes),
    HEMLOFT_FIELD(Level, mainConfig), HEMLOFT_FIELD(Level, charBuild),
};

// Keys are compared exactly, including case, and follow the member names: `isVip1` and `vipName1`
// here, but `isVIP` and `VIPName` in a level.
constexpr std::array kFleaMarketFields = {
    HEMLOFT_FIELD(FleaMarket, clothes1Parent), HEMLOFT_FIELD(FleaMarket, clothes1),
    HEMLOFT_FIELD(FleaMarket, clothes2Parent), HEMLOFT_FIELD(FleaMarket, clothes2),
    HEMLOFT_FIELD(FleaMarket, clothes3Parent), HEMLOFT_FIELD(FleaMarket, clothes3),
    HEMLOFT_FIELD(FleaMarket, clothesMat1),    HEMLOFT_FIELD(FleaMarket, clothesMat2),
    HEMLOFT_FIELD(FleaMarket, clothesMat3),    HEMLOFT_FIELD(FleaMarket, levelNumber1),
    HEMLOFT_FIELD(FleaMarket, levelNumber2),   HEMLOFT_FIELD(FleaMarket, levelNumber3),
    HEMLOFT_FIELD(FleaMarket, charBuild),      HEMLOFT_FIELD(FleaMarket, isVip1),
    HEMLOFT_FIELD(FleaMarket, isVip2),         HEMLOFT_FIELD(FleaMarket, isVip3),
    HEMLOFT_FIELD(FleaMarket, vipName1),       HEMLOFT_FIELD(FleaMarket, vipName2),
    HEMLOFT_FIELD(FleaMarket, vipName3),
};

#undef HEMLOFT_FIELD

// Defined only now because it needs the field table above, whose entries in turn need the Read
// declarations.
bool Read(const Json& j, MainConfiguration& out, const std::string& path, std::string& error) {
  return ReadRecord(j, out, kMainConfigurationFields, path, error);
}

// Appearance values are numbers or value names; the range of a number is checked with the rest
// of the record so that records built in code get the same check.
bool Read(const Json& j, CharacterBuild& out, const std::string& path, std::string& error) {
  if (!j.is_object()) return Fail(error, path, "expected an object" + Found(j));
  for (const auto& item : j.items()) {
    const std::string& key = item.key();
    const std::string fieldPath = Join(path, key);
    const AppearanceField* field = nullptr;
    for (const auto& candidate : kAppearanceFields) {
      if (candidate.fieldName == key) {
        field = &candidate;
        break;
      }
    }
    if (!field) return Fail(error, fieldPath, "unknown field");
    const Json& value = item.value();
    // A string is looked up among the field's value names. Anything else goes to the whole-number
    // reader, so true or 1.5 fails there with its own message.
    if (value.is_string()) {
      const auto& name = value.get_ref<const std::string&>();
      bool found = false;
      for (std::size_t i = 0; i < field->values.size(); ++i) {
        if (field->values[i] == name) {
          // The position in the name table equals the enumerator's number, so the index is the
          // value to store. For hairColor, "blonde" follows "random" and "black" and is stored as
          // 2.
          out.*(field->member) = static_cast<std::int32_t>(i);
          found = true;
          break;
        }
      }
      if (!found)
        return Fail(error, fieldPath,
                    "\"" + name + "\" is not a " + std::string(field->enumName) + " value");
    } else if (!Read(value, out.*(field->member), fieldPath, error)) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Checking. Each check returns "field: problem" for the first broken limit, or "".

std::string Problem(std::string_view field, std::string_view text) {
  // The counterpart of Fail for the checks: it hands the text back instead of filling an `error`
  // argument. The ": " in the middle means a problem is never an empty string, which the checks
  // use for success.
  return std::string(field) + ": " + std::string(text);
}

// An empty list passes. Whether a list may be empty is decided by the count checks of the caller.
std::string CheckNames(std::string_view field, const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i].empty()) return Problem(Indexed(field, i), "empty name");
  return {};
}

std::string CheckAtMost(std::string_view field, std::size_t size, std::string_view what) {
  if (size > kMaxGarments)
    return Problem(field, std::to_string(size) + " " + std::string(what) + ", at most " +
                              std::to_string(kMaxGarments));
  return {};
}

// Negative slots are rejected before the cast to an unsigned type. With 2 garments, slots 0 and 1
// pass and 2 fails; with no garments every slot fails.
std::string CheckSlot(std::string_view field, std::int32_t slot, std::size_t garments) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= garments)
    return Problem(field, "slot " + std::to_string(slot) + " is not one of the " +
                              std::to_string(garments) + " garment slots");
  return {};
}

// kGarmentShapeCount itself is already out of range, which is why the message shows the count
// minus one as the last valid shape.
std::string CheckShapes(std::string_view field, const std::vector<std::int32_t>& shapes) {
  for (std::size_t i = 0; i < shapes.size(); ++i)
    if (shapes[i] < 0 || shapes[i] >= kGarmentShapeCount)
      return Problem(Indexed(field, i), "blend shape " + std::to_string(shapes[i]) +
                                            " is not one of 0.." +
                                            std::to_string(kGarmentShapeCount - 1));
  return {};
}

// std::to_string writes six decimals, so 12.5 arrives as "12.500000" and leaves as "12.5".
std::string FormatWeight(float weight) {
  std::string text = std::to_string(weight);
  // "150.000000" reads badly; trim to the digits that matter.
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The trimming above stops at the decimal point, so the zeros of the whole part survive:
  // "150.000000" becomes "150." and then "150".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// Both ends of the range are allowed. The float reader already refuses values that are not finite,
// so a NaN can only come from a record built in code.
std::string CheckWeights(std::string_view field, const std::vector<float>& weights) {
  for (std::size_t i = 0; i < weights.size(); ++i)
    // Written so that NaN fails as well.
    if (!(weights[i] >= kMinBlendWeight && weights[i] <= kMaxBlendWeight))
      return Problem(Indexed(field, i),
                     "weight " + FormatWeight(weights[i]) + " is outside 0..100");
  return {};
}

// `field` is the full path, whereas `other` is a bare name that appears only in the text, as in
// "mainConfig.blendValue1: 2 entries, blendshapeNum1 has 3".
std::string CheckSameLength(std::string_view field, std::size_t size, std::string_view other,
                            std::size_t otherSize) {
  if (size != otherSize)
    return Problem(field, std::to_string(size) + " entries, " + std::string(other) + " has " +
                              std::to_string(otherSize));
  return {};
}

// Checks blend set 1 or 2; the number is appended to form the field names, so 1 gives
// "targetBlend1". Entry i of the weights belongs to entry i of the shapes, hence the equal
// lengths. Two empty lists pass, but the target must still be a real garment slot.
std::string CheckBlendSet(std::string_view prefix, int set, std::int32_t target,
                          const std::vector<std::int32_t>& shapes,
                          const std::vector<float>& weights, std::size_t garments) {
  const std::string n = std::to_string(set);
  const std::string targetField = Join(prefix, "targetBlend" + n);
  const std::string shapesField = Join(prefix, "blendshapeNum" + n);
  const std::string weightsField = Join(prefix, "blendValue" + n);
  std::string problem = CheckSlot(targetField, target, garments);
  if (problem.empty())
    problem = CheckSameLength(weightsField, weights.size(), "blendshapeNum" + n, shapes.size());
  if (problem.empty()) problem = CheckShapes(shapesField, shapes);
  if (problem.empty()) problem = CheckWeights(weightsField, weights);
  return problem;
}

// The order of the checks decides which problem is reported when several limits are broken:
// garment and hanger counts come first, then the lists that run parallel to them, then the slots
// and blend shapes. `prefix` is put in front of each field name in the messages.
std::string CheckMainConfiguration(const MainConfiguration& c, std::string_view prefix) {
  const auto field = [&](std::string_view name) { return Join(prefix, name); };
  const std::size_t garments = c.clothesName.size();
  const std::size_t pieces = c.hangeredClothesName.size();

  // Each check runs only while the ones before it passed, so the first broken limit is reported.
  std::string p;
  // Takes a callable and not a finished string, so once a problem is stored the later checks are
  // not run at all and cannot overwrite it.
  const auto check = [&p](auto&& run) {
    if (p.empty()) p = run();
  };

  // At least one garment also means that the target fields, which default to slot 0, are valid
  // when a file leaves them out.
  check([&] {
    return garments == 0 ? Problem(field("clothesName"), "a level needs at least one garment")
                         : std::string();
  });
  check([&] { return CheckAtMost(field("clothesName"), garments, "garments"); });
  check([&] { return CheckNames(field("clothesName"), c.clothesName); });
  check([&] {
    return pieces == 0 ? Problem(field("hangeredClothesName"), "nothing to hang on the rack")
                       : std::string();
  });
  check([&] { return CheckAtMost(field("hangeredClothesName"), pieces, "hanger pieces"); });
  check([&] { return CheckNames(field("hangeredClothesName"), c.hangeredClothesName); });
  // Piece i hangs on parent i, so the two lists must have the same length.
  check([&] {
    if (c.hangeredParentName.size() == pieces) return std::string();
    return Problem(field("hangeredParentName"), std::to_string(c.hangeredParentName.size()) +
                                                    " parents for " + std::to_string(pieces) +
                                                    " hanger pieces");
  });
  check([&] { return CheckNames(field("hangeredParentName"), c.hangeredParentName); });
  check([&] { return CheckNames(field("flipName"), c.flipName); });
  // The one material list is indexed both by garment slot and by hanger piece, so it has to cover
  // the longer of the two: 2 garments and 3 pieces need 3 materials. Extra materials are allowed.
  check([&] {
    if (c.clothesMat.size() < garments)
      return Problem(field("clothesMat"), std::to_string(c.clothesMat.size()) + " materials for " +
                                              std::to_string(garments) + " garments");
    if (c.clothesMat.size() < pieces)
      return Problem(field("clothesMat"), std::to_string(c.clothesMat.size()) + " materials for " +
                                              std::to_string(pieces) + " hanger pieces");
    return std::string();
  });
  check([&] { return CheckNames(field("clothesMat"), c.clothesMat); });
  // The three targets are checked whatever the custom flags say, so a level with a styling step
  // switched off still has to name a real slot.
  check([&] { return CheckSlot(field("topTarget"), c.topTarget, garments); });
  check([&] { return CheckSlot(field("bottomTarget"), c.bottomTarget, garments); });
  check([&] { return CheckSlot(field("dressTarget"), c.dressTarget, garments); });
  // An empty `changeInitial` switches the set off, so lengths matter only when it has entries. It
  // must then cover every garment, and the other two lists must match its own length, not the
  // garment count: with 3 garments and 4 entries here, both need 4.
  if (!c.changeInitial.empty()) {
    check([&] {
      if (c.changeInitial.size() >= garments) return std::string();
      return Problem(field("changeInitial"), std::to_string(c.changeInitial.size()) +
                                                 " entries for " + std::to_string(garments) +
                                                 " garments");
    });
    check([&] {
      return CheckSameLength(field("targetBlendChange"), c.targetBlendChange.size(),
                             "changeInitial", c.changeInitial.size());
    });
    check([&] {
      return CheckSameLength(field("changeValue"), c.changeValue.size(), "changeInitial",
                             c.changeInitial.size());
    });
  }
  // The contents are checked even when `changeInitial` is empty, so values left in a set that is
  // switched off must still be in range.
  check([&] { return CheckShapes(field("targetBlendChange"), c.targetBlendChange); });
  check([&] { return CheckWeights(field("changeValue"), c.changeValue); });
  check([&] {
    return CheckBlendSet(prefix, 1, c.targetBlend1, c.blendshapeNum1, c.blendValue1, garments);
  });
  check([&] {
    return CheckBlendSet(prefix, 2, c.targetBlend2, c.blendshapeNum2, c.blendValue2, garments);
  });
  return p;
}

// Covers numbers that came from a file as well as records filled in code. The limit is the size of
// the field's name table: HairColor has 22 names, so 0 to 21 pass and 22 is reported with
// "(0..21)".
std::string CheckCharacterBuildAt(const CharacterBuild& build, std::string_view prefix) {
  for (const auto& field : kAppearanceFields) {
    const std::int32_t value = build.*(field.member);
    const auto count = static_cast<std::int32_t>(field.values.size());
    if (value < 0 || value >= count)
      return Problem(Join(prefix, field.fieldName),
                     std::to_string(value) + " is not a " + std::string(field.enumName) +
                         " value (0.." + std::to_string(count - 1) + ")");
  }
  return {};
}

// A view of one of the rack's three numbered field groups, so that a single function can check
// them all. It holds references into the rack and must not outlive it.
struct RackSlot {
  int number;
  const std::vector<std::string>& parents;
  const std::vector<std::string>& pieces;
  const std::vector<MaterialRef>& materials;
  std::int32_t level;
};

// The rack carries its own copies of the level's hanger pieces, hanger parents and materials. They
// must be equal in content, length and order, so editing these lists in a level means editing each
// rack slot that shows it.
std::string CheckRackSlot(const RackSlot& slot, std::span<const Level> levels) {
  const std::string n = std::to_string(slot.number);
  // This has to come first, because the level number is used as an index right below.
  if (slot.level < 0 || static_cast<std::size_t>(slot.level) >= levels.size())
    return Problem("levelNumber" + n, "level " + std::to_string(slot.level) +
                                          " is not in the catalogue (" +
                                          std::to_string(levels.size()) + " levels)");
  const MainConfiguration& c = levels[static_cast<std::size_t>(slot.level)].mainConfig;
  const std::string of = " of level " + std::to_string(slot.level);
  if (slot.pieces != c.hangeredClothesName)
    return Problem("clothes" + n, "differs from hangeredClothesName" + of);
  if (slot.parents != c.hangeredParentName)
    return Problem("clothes" + n + "Parent", "differs from hangeredParentName" + of);
  if (slot.materials != c.clothesMat)
    return Problem("clothesMat" + n, "differs from clothesMat" + of);
  return {};
}

// ---------------------------------------------------------------------------------------------
// Loading.

bool ParseText(std::string_view text, std::string_view name, Json& out, std::string& error) {
  std::string parseError;
  auto parsed = engine::ParseJson(text, &parseError);
  if (!parsed) {
    error = std::string(name) + ": not valid JSON: " + parseError;
    return false;
  }
  out = std::move(*parsed);
  return true;
}

// A level's position in the list is its number, the one the rack's `levelNumber` fields refer to,
// so inserting or reordering levels shifts those references.
bool ParseLevels(const Json& root, std::string_view name, std::vector<Level>& levels,
                 std::string& error) {
  if (!root.is_array()) {
    error = std::string(name) + ": expected a list of levels" + Found(root);
    return false;
  }
  levels.clear();
  levels.reserve(root.size());
  for (std::size_t i = 0; i < root.size(); ++i) {
    // Yields messages such as "name: level 3: mainConfig.topTarget: slot 2 is not one of the 2
    // garment slots". Levels are counted from 0.
    const std::string where = std::string(name) + ": level " + std::to_string(i) + ": ";
    Level level;
    std::string problem;
    if (!ReadRecord(root[i], level, kLevelFields, "", problem)) {
      error = where + problem;
      return false;
    }
    // Each level is checked right after it is read, so a broken limit in level 1 is reported
    // before a wrong type in level 2.
    problem = CheckLevel(level);
    if (!problem.empty()) {
      error = where + problem;
      return false;
    }
    levels.push_back(std::move(level));
  }
  // The minimum is tested after the loop, so a faulty level is reported ahead of a list that is
  // too short.
  if (levels.size() < kMinCatalogueLevels) {
    error = std::string(name) + ": " + std::to_string(levels.size()) +
            " levels, the catalogue needs at least " + std::to_string(kMinCatalogueLevels);
    return false;
  }
  return true;
}

// `levels` must be the finished list, since each rack slot is compared with the level it names.
bool ParseRack(const Json& root, std::string_view name, std::span<const Level> levels,
               FleaMarket& rack, std::string& error) {
  std::string problem;
  if (!ReadRecord(root, rack, kFleaMarketFields, "", problem)) {
    error = std::string(name) + ": " + problem;
    return false;
  }
  problem = CheckRack(rack, levels);
  if (!problem.empty()) {
    error = std::string(name) + ": " + problem;
    return false;
  }
  return true;
}

// An empty list is valid and means the level plays no hands-on steps.
std::string CheckHandsOn(const std::vector<std::string>& kinds) {
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (!IsHandsOnKind(kinds[i])) {
      // The list of known kinds is put together only for the message, so a kind added to
      // kHandsOnKinds shows up in it by itself.
      std::string known;
      for (std::string_view k : kHandsOnKinds) known += (known.empty() ? "" : ", ") + std::string(k);
      return Problem(Indexed("handsOn", i),
                     "\"" + kinds[i] + "\" is not a kind of hands-on step (" + known + ")");
    }
    // Looks only at earlier entries, so the repeat is reported and not the first use: "cut",
    // "iron", "cut" fails at handsOn[2].
    for (std::size_t j = 0; j < i; ++j)
      if (kinds[j] == kinds[i])
        return Problem(Indexed("handsOn", i), "\"" + kinds[i] + "\" is listed twice");
  }
  return {};
}

}  // namespace

// The name rule runs one way: a VIP garment needs a name, but a name on a garment that is not VIP
// is accepted.
std::string CheckLevel(const Level& level) {
  if (level.mainConfig.isVIP && level.VIPName.empty())
    return Problem("VIPName", "a VIP garment needs a name");
  if (std::string problem = CheckHandsOn(level.handsOn); !problem.empty()) return problem;
  std::string problem = CheckMainConfiguration(level.mainConfig, "mainConfig");
  if (problem.empty()) problem = CheckCharacterBuildAt(level.charBuild, "charBuild");
  return problem;
}

// With an empty prefix the messages start at the field itself, as in "headType: 9 is not a
// HeadType value (0..8)".
std::string CheckCharacterBuild(const CharacterBuild& build) {
  return CheckCharacterBuildAt(build, "");
}

// Slots are checked in the order 1, 2, 3, and an empty level list fails at slot 1. All twelve
// appearance fields must be in range, including those the rack does not use.
std::string CheckRack(const FleaMarket& rack, std::span<const Level> levels) {
  const RackSlot slots[] = {
      {1, rack.clothes1Parent, rack.clothes1, rack.clothesMat1, rack.levelNumber1},
      {2, rack.clothes2Parent, rack.clothes2, rack.clothesMat2, rack.levelNumber2},
      {3, rack.clothes3Parent, rack.clothes3, rack.clothesMat3, rack.levelNumber3},
  };
  for (const RackSlot& slot : slots) {
    std::string problem = CheckRackSlot(slot, levels);
    if (!problem.empty()) return problem;
  }
  return CheckCharacterBuildAt(rack.charBuild, "charBuild");
}

std::optional<LevelCatalogue> LevelCatalogue::LoadFromStrings(std::string_view levelsText,
                                                              std::string_view rackText,
                                                              std::string* error,
                                                              std::string_view levelsName,
                                                              std::string_view rackName) {
  std::string problem;
  try {
    // Filled in step by step but local, so a half-loaded catalogue is dropped on failure and never
    // reaches the caller.
    LevelCatalogue catalogue;
    Json levelsRoot;
    Json rackRoot;
    // The order of this chain matters: each step runs only if the one before succeeded, and
    // ParseRack reads the levels that ParseLevels has just stored.
    if (ParseText(levelsText, levelsName, levelsRoot, problem) &&
        ParseLevels(levelsRoot, levelsName, catalogue.levels_, problem) &&
        ParseText(rackText, rackName, rackRoot, problem) &&
        ParseRack(rackRoot, rackName, catalogue.levels_, catalogue.defaultFlea_, problem)) {
      return catalogue;
    }
  } catch (const std::exception& e) {
    // Only running out of memory gets here; the catalogue is still refused cleanly.
    problem = std::string(levelsName) + ": cannot be loaded: " + e.what();
  }
  // Reached only on failure. `error` may be null, and after a successful load it is left
  // untouched.
  if (error) *error = std::move(problem);
  return std::nullopt;
}

std::optional<LevelCatalogue> LevelCatalogue::LoadFromFiles(const std::filesystem::path& levelsFile,
                                                            const std::filesystem::path& rackFile,
                                                            std::string* error) {
  std::string problem;
  try {
    // Both files are read before either is parsed, so an unreadable rack file is reported ahead of
    // bad data in the levels file.
    auto levelsText = engine::ReadFile(levelsFile, &problem);
    if (levelsText) {
      auto rackText = engine::ReadFile(rackFile, &problem);
      if (rackText)
        return LoadFromStrings(*levelsText, *rackText, error, levelsFile.string(),
                               rackFile.string());
    }
  } catch (const std::exception& e) {
    problem = levelsFile.string() + ": cannot be loaded: " + e.what();
  }
  // Covers failures to read the files. Once both texts are in hand, LoadFromStrings writes `error`
  // itself and its result is returned directly, with the file paths as the names in its messages.
  if (error) *error = std::move(problem);
  return std::nullopt;
}

std::optional<LevelCatalogue> LevelCatalogue::LoadFromAssets(const std::filesystem::path& assetsDir,
                                                             std::string* error) {
  return LoadFromFiles(assetsDir / kLevelsFile, assetsDir / kDefaultRackFile, error);
}

}  // namespace game
