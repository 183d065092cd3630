// The world dossier's print page: the toolbar's "保存为 PDF" button opens the print dialog, and the
// page prints by itself shortly after it has loaded when its body asks for it (not on phones). It is
// a file of our own so that the page needs no inline script under the security policy; the downloaded
// copy carries this same text inline.
(function () {
  'use strict';
  var printOnce = function () {
    window.print();
  };
  var wire = function () {
    var button = document.getElementById('lk-print-button');
    if (button && !button.hasAttribute('data-lk-wired')) {
      button.setAttribute('data-lk-wired', 'true');
      button.addEventListener('click', printOnce);
    }
  };
  var autoPrint = function () {
    if (document.body && document.body.getAttribute('data-lk-auto-print') === 'true') {
      window.setTimeout(printOnce, 350);
    }
  };
  wire();
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', wire);
  }
  if (document.readyState === 'complete') {
    autoPrint();
  } else {
    window.addEventListener('load', autoPrint, { once: true });
  }
})();
