// Returns a fixed QString and compiles only where QtCore's strings are already declared.
QString coreText() { return QStringLiteral("core"); }
