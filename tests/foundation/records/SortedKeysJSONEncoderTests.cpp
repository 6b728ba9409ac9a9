#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Quillar/foundation/records/RecordCodingError.h"
#include "Quillar/foundation/records/SortedKeysJSONEncoder.h"

using namespace quillar;

TEST(SortedKeysJSONEncoder, WritesCompactWithKeysInByteOrderAtEveryLevel) {
    OrderedJSON value = OrderedJSON::object();
    value["b"] = 1;
    value["a"] = OrderedJSON::array({OrderedJSON{{"z", true}, {"Z", nullptr}, {"10", 1.5}, {"9", "x/y"}}});
    value["é"] = "ü";
    value["A"] = 18446744073709551615ULL;
    value["date"] = ISO8601DateCoding::encode(TimePoint(std::chrono::milliseconds(1714566896750)), CodingPath());
    EXPECT_EQ(sortedKeysJSONEncoder().encode(value),
              R"({"A":18446744073709551615,"a":[{"10":1.5,"9":"x/y","Z":null,"z":true}],"b":1,)"
              R"("date":"2024-05-01T12:34:56Z","é":"ü"})");
    EXPECT_EQ(sortedKeysJSONEncoder().encode(JSON::parse(R"({"b":[],"a":{}})")), R"({"a":{},"b":[]})");
}

TEST(SortedKeysJSONEncoder, RefusesNumbersJSONCannotHold) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        OrderedJSON value = {{"outer", {{"inner", OrderedJSON::array({1.0, bad})}}}};
        try {
            sortedKeysJSONEncoder().encode(value);
            ADD_FAILURE() << bad;
        } catch (const RecordCodingError& error) {
            EXPECT_EQ(error.code(), RecordCodingError::Code::nonFiniteNumber);
            EXPECT_EQ(error.keyPath(), "outer.inner[1]");
        }
    }
}

TEST(SortedKeysJSONEncoder, ReplacesBytesThatAreNotUTF8) {
    OrderedJSON value = {{"text", std::string("a\xff" "b")}};
    EXPECT_EQ(sortedKeysJSONEncoder().encode(value), "{\"text\":\"a\xEF\xBF\xBD" "b\"}");
}
