#pragma once

// Field codec for values that may be absent, such as a sub-record that only authored or loaded
// data creates. Absent is written and read as JSON null.
#include <optional>
#include <string>

#include "engine/data/TypeRegistry.h"

namespace engine {

template <class V>
struct FieldCodec<std::optional<V>> {
    static std::string TypeName() { return "optional<" + FieldCodec<V>::TypeName() + ">"; }
    static void Read(std::optional<V>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        // Read over the present value, like a plain field, but commit only a complete read.
        V value = out.value_or(V{});
        FieldCodec<V>::Read(value, j, ctx);
        out = std::move(value);
    }
    static nlohmann::json Write(const std::optional<V>& v, FieldContext& ctx) {
        if (!v) return nullptr;
        return FieldCodec<V>::Write(*v, ctx);
    }
};

}  // namespace engine
