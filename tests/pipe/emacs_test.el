;;; emacs_test.el --- Emacs checks text through tolm-spell -*- lexical-binding: t -*-
;; Run as: emacs --batch -Q -l emacs_test.el, with TOLM_SPELL the program and TOLM_DICTIONARY the
;; folder of the dictionary. Exits 0 when every check holds, 1 at the first that does not.

(require 'ispell)
(require 'flyspell)

(setq ispell-program-name (getenv "TOLM_SPELL"))
(setq ispell-extra-args (list "-d" (getenv "TOLM_DICTIONARY")))
(setq ispell-dictionary nil)
(setq ispell-local-dictionary nil)

(defun tolm-fail (format-string &rest args)
  (princ (concat "FAIL: " (apply #'format format-string args) "\n"))
  (kill-emacs 1))

(defun tolm-ask (word)
  "What the running process answers for WORD, as ispell-parse-output reads it."
  (setq ispell-filter nil)
  (ispell-send-string (concat "^" word "\n"))
  (while (not (and ispell-filter (string= "" (car ispell-filter))))
    (unless (ispell-accept-output 10)
      (tolm-fail "no answer for %s within 10 s" word)))
  (ispell-parse-output (cadr ispell-filter)))

(with-temp-buffer
  (insert "The man walkd teh phone.\n")
  (text-mode)
  ;; The banner's version is what ispell-check-version reads.
  (ispell-check-version)
  (ispell-init-process)
  (flyspell-buffer)
  (let ((marked nil))
    (dolist (overlay (overlays-in (point-min) (point-max)))
      (when (flyspell-overlay-p overlay)
        (push (buffer-substring (overlay-start overlay) (overlay-end overlay)) marked)))
    (setq marked (sort marked #'string<))
    (unless (equal marked '("teh" "walkd"))
      (tolm-fail "flyspell marked %S, not (\"teh\" \"walkd\")" marked)))
  (let ((answer (tolm-ask "walkd")))
    (unless (and (consp answer) (member "walked" (nth 2 answer)))
      (tolm-fail "suggestions for walkd: %S" answer)))
  (let ((answer (tolm-ask "Teh")))
    (unless (and (consp answer) (member "The" (nth 2 answer)))
      (tolm-fail "suggestions for Teh: %S" answer)))
  (unless (eq (tolm-ask "phone") t)
    (tolm-fail "phone is not taken as right")))

(princ "emacs checked text through tolm-spell\n")
(kill-emacs 0)
