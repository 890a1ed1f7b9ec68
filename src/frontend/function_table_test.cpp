// Tests of FunctionTable: which record a lookup finds, for owners with a
// few functions and with many, and after a record is renamed.
#include "frontend/function_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frontend/syntax_node.h"

namespace vexa {
namespace {

struct Table {
  FunctionTable table;
  std::vector<std::unique_ptr<FunctionRecord>> records;

  FunctionRecord* add(const char* name, bool constMember) {
    records.push_back(std::make_unique<FunctionRecord>());
    FunctionRecord* r = records.back().get();
    r->name = internName(name);
    r->signature.constMember = constMember;
    table.add(r);
    return r;
  }
};

// Fillers named "other" before and between the records of "f": the
// table holds `fillers` of them in all, then the lookups are the same.
TEST(FunctionTable, FindsTheFirstMatchInDeclarationOrder) {
  for (int fillers : {0, 3, 40}) {
    SCOPED_TRACE(fillers);
    Table t;
    for (int i = 0; i < fillers / 2; ++i) t.add("other", false);
    FunctionRecord* plain = t.add("f", false);
    for (int i = fillers / 2; i < fillers; ++i) t.add("other", false);
    FunctionRecord* constOne = t.add("f", true);
    t.add("f", true);

    Signature constSignature;
    constSignature.constMember = true;
    EXPECT_EQ(t.table.find(internName("f"), kFunctionOrdinary, false, nullptr), plain);
    EXPECT_EQ(t.table.find(internName("f"), kFunctionOrdinary, false, &constSignature), constOne);
    EXPECT_EQ(t.table.find(internName("f"), kFunctionAdvice, false, nullptr), nullptr);
    EXPECT_EQ(t.table.find(internName("missing"), kFunctionOrdinary, false, nullptr), nullptr);
    EXPECT_EQ(t.table.Count(), fillers + 3);
  }
}

// A record renamed to a name that another record has already comes after
// that record, though it was declared first.
TEST(FunctionTable, RenamedRecordComesLastUnderItsNewName) {
  for (int fillers : {0, 40}) {
    SCOPED_TRACE(fillers);
    Table t;
    FunctionRecord* renamed = t.add("X", false);
    FunctionRecord* named = t.add("Y", false);
    for (int i = 0; i < fillers; ++i) t.add("other", false);
    t.table.rename(renamed, internName("Y"));

    EXPECT_EQ(t.table.find(internName("Y"), kFunctionOrdinary, false, nullptr), named);
    EXPECT_EQ(t.table.find(internName("X"), kFunctionOrdinary, false, nullptr), nullptr);
    // Declaration order is kept for going through the table.
    EXPECT_EQ(t.table[0], renamed);
    EXPECT_EQ(t.table[1], named);

    // Records added after the rename are found under their names too.
    FunctionRecord* late = t.add("X", true);
    EXPECT_EQ(t.table.find(internName("X"), kFunctionOrdinary, false, nullptr), late);
  }
}

// Renaming each record to a name of its own, as a class's functions are
// renamed for a layer, and renaming a later record to an earlier one's
// name, leave each name with its records in declaration order.
TEST(FunctionTable, RenamesInDeclarationOrder) {
  Table t;
  FunctionRecord* f = t.add("f", false);
  FunctionRecord* g = t.add("g", false);
  FunctionRecord* h = t.add("h", false);
  t.table.rename(f, internName("f_L"));
  t.table.rename(g, internName("g_L"));
  t.table.rename(h, internName("f_L"));
  EXPECT_EQ(t.table.find(internName("f_L"), kFunctionOrdinary, false, nullptr), f);
  EXPECT_EQ(t.table.find(internName("g_L"), kFunctionOrdinary, false, nullptr), g);
  EXPECT_EQ(t.table.find(internName("f"), kFunctionOrdinary, false, nullptr), nullptr);
  t.table.rename(f, internName("other"));
  EXPECT_EQ(t.table.find(internName("f_L"), kFunctionOrdinary, false, nullptr), h);
}

}  // namespace
}  // namespace vexa
