// Returns a one-element list, needing QList and QString declared before this line.
QList<QString> testTexts() { return {QStringLiteral("test")}; }
