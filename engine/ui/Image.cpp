/*
 * Registers Image and clamps its fill. fillAmount goes through its accessors rather than as a
 * plain field, because a direct write would bypass the 0 to 1 limit.
 */
#include "engine/ui/Image.h"

#include "engine/data/Register.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<Image>("Image")
        .Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Field("raycastTarget", &Image::raycastTarget)
        .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
    return true;
}();
}  // namespace

void Image::SetFillAmount(float amount) {
    if (amount < 0) amount = 0;
    if (amount > 1) amount = 1;
    fillAmount_ = amount;
}

}  // namespace engine
