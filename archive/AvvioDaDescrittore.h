#pragma once

#include <QByteArray>

// Starts the program file held open by `fd` as a process of its own, detached from this one: it
// outlives the program, is never left as its zombie, and gets no argument but `nome`. What runs
// is the very file behind the descriptor, so nothing put in its name's place after the file was
// checked can run instead. A script runs too: its interpreter reads it through the descriptor.
// Answers whether the program started.
bool AvviaDaDescrittore(int fd, const QByteArray &nome);
