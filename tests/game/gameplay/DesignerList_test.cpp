/*
 * Checks that ListElement returns the element at a valid index and throws DesignerValueError
 * outside the list, naming the field, the index and the size.
 */
#include "game/gameplay/DesignerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace {

TEST(DesignerListTest, IndexOutsideTheListIsAnErrorNamingTheField) {
    const std::vector<std::string> texts{"Loading", "Loading.", "Loading.."};
    EXPECT_EQ(ListElement(texts, 0, "TextArray"), "Loading");
    EXPECT_EQ(ListElement(texts, 2, "TextArray"), "Loading..");
    for (int index : {-1, 3, 1000}) {
        try {
            ListElement(texts, index, "TextArray");
            ADD_FAILURE() << index << " was read";
        } catch (const engine::DesignerValueError& e) {
            EXPECT_EQ(std::string(e.what()), "TextArray has no element " + std::to_string(index) + " (it has 3)");
        }
    }
}

TEST(DesignerListTest, UnsetReferenceElementIsAMissingReference) {
    // Both references are unset: index 1 passes the range check and fails only in Checked, while
    // index 2 already fails in ListElement.
    const std::vector<engine::Ref<engine::GameObject>> screens(2);
    EXPECT_THROW(ListElement(screens, 1, "allScreens").Checked(), engine::MissingReferenceError);
    EXPECT_THROW(ListElement(screens, 2, "allScreens"), engine::DesignerValueError);
}

}  // namespace
