// Boots the interface: the session token out of the address before anything talks to the server, the
// live event stream, and the first questions of the page at this address, all before the interface's
// own code (the widget pack, the router, the pages) has loaded, so the core answers while it loads.
import { connectEventStream } from './api/eventStream';
import { sessionToken } from './api/sessionToken';
import { askForAddress } from './shell/earlyRequests';
import { initialLanguage, LANGUAGE_KEY } from './shell/language/language';
import { localPreferences } from './store/localPreferences';

sessionToken.adoptFromAddress();
connectEventStream();
askForAddress(window.location.pathname, window.location.search);

const root = document.getElementById('root')!;
import('./app').then(
  ({ startInterface }) => startInterface(root),
  (error: unknown) => {
    // Without its code the interface has no translator: the message picks its language as the interface would.
    console.error('[boot] the interface could not load:', error);
    const language = initialLanguage(localPreferences.getString(LANGUAGE_KEY, ''), navigator.language);
    root.textContent = language === 'en-US' ? 'The interface could not load; reload the page to try again.' : '界面未能加载，请刷新页面重试。';
  },
);
