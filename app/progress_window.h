#pragma once
// ProgressWindow: the about window, and the progress window while a scenario opens or saves.

#include <QDialog>
#include <QImage>
#include <QTimer>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace brindle {

class ProgressWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ProgressWindow(QWidget* parent = nullptr);

  // The tiled background; a placeholder of the same size until the program's pictures load.
  void SetBackground(const QImage& picture);

  void ShowAsAbout();     // modal, with OK and without the progress bar
  void ShowAsProgress();  // modeless, with the progress bar and the stage text
  void EndProgress();
  void ShowStage(const QString& text);  // lets pending events run so the window repaints
  void SetProgress(int position);

  void confirm();
  void animate();
  uint16_t AnimationPosition() const { return animationPosition_; }

  QLabel* TitleShadowLabel = nullptr;  // grey title, the shadow of TitleLabel
  QLabel* TitleLabel = nullptr;
  QLabel* EditionLabel = nullptr;  // edition
  QPlainTextEdit* CreditsText = nullptr;
  QLabel* LoadingLabel = nullptr;
  QProgressBar* Progress = nullptr;
  QPushButton* OkButton = nullptr;
  QLabel* NoticeLabel = nullptr;  // trademark notice
  QTimer* AnimationTimer = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QImage background_;
  uint16_t animationPosition_ = 0;
  bool animated_ = false;  // nothing is drawn on the line before the first tick
};

QImage PlaceholderBackground();

}  // namespace brindle
