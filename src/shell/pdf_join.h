// Joins PDF documents page after page into one, as the HTML view prints a large report: the
// browser engine prints it a slice at a time, and the slices' documents become one file.
// Handles documents with a classic cross-reference table and no object streams, which is what
// the engine writes; every object is copied as it is, renumbered, under one new page tree.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace kelvano::shell {

// The pages of `documents`, in order, as one document with `title` (may be empty) in its
// information; nothing and `error` set when a document cannot be read.
std::optional<QByteArray> JoinPdfDocuments(const std::vector<QByteArray>& documents,
                                           const QString& title, QString* error = nullptr);

}  // namespace kelvano::shell
