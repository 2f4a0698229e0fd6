// Which management block a German company form has: managing directors, an executive board, or a
// general partner with its own managing directors.
#pragma once

enum class ManagementKind { managingDirectors, executiveBoard, generalPartner };
