// The named colours of list rows and badges; the views map them to the design's shades.
#pragma once

enum class RowTint { gray, blue, green, red, orange, purple, teal, indigo, brown, mint };
