#pragma once
// A tiny tmpfs mounted on a temporary folder, for tests of what happens when the disk fills up.
// Mounting needs root; `mounted()` is false when it could not be done, so the test can skip.

#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace duovella::testing {

class SmallTmpfs {
 public:
  explicit SmallTmpfs(int kilobytes) {
    if (::geteuid() != 0 || !folder_.isValid()) return;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    mounted_ = ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.constData()) == 0;
  }
  ~SmallTmpfs() {
    if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  QString filePath(const QString& name) const { return folder_.filePath(name); }

  // Fills the rest of the file system with one file; returns its path.
  QString fill() const {
    const QString path = filePath(QStringLiteral("filler"));
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return path;
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size()) {
    }
    // The last partial block, byte by byte, so not even a small file fits any more.
    while (filler.write("x", 1) == 1) {
    }
    return path;
  }

 private:
  QTemporaryDir folder_;
  bool mounted_ = false;
};

}  // namespace duovella::testing
