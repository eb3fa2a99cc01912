#pragma once

// What a component, asset or record's .cpp includes to register its type:
//   namespace { const bool registered = [] {
//       engine::RegisterComponent<LEVEL>("LEVEL").Field("TimeLeft", &LEVEL::TimeLeft)...;
//       return true; }(); }
#include "engine/data/FieldCodecs.h"
#include "engine/data/TypeRegistry.h"
