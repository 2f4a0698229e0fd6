// The scroll area of a settings page or a sheet's form: no frame, and only upwards and downwards,
// since its page takes the width it is given.
#pragma once

class QScrollArea;
class QWidget;

QScrollArea* pageScrollArea(QWidget* parent = nullptr);
