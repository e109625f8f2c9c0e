#pragma once

// RapidJSON's document and writer, behind one guard. RapidJSON 1.1 adds offsets to the
// null pointer of its still-empty internal stacks; clang's undefined-behaviour check would
// stop there, inside the library's own headers.
// The exemption covers the library's functions only (the standard ones it includes may be
// declared already, and keep their checks).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wignored-attributes"
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#if defined(__clang__)
#pragma clang attribute pop
#pragma clang diagnostic pop
#endif
