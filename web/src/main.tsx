// Boots the interface: the session token out of the address before anything talks to the server, the
// live event stream, and the first questions of the page at this address, all before the interface's
// own code (the widget pack, the router, the pages) has loaded, so the core answers while it loads.
import { connectEventStream } from './api/eventStream';
import { sessionToken } from './api/sessionToken';
import { askForAddress } from './shell/earlyRequests';

sessionToken.adoptFromAddress();
connectEventStream();
askForAddress(window.location.pathname, window.location.search);

const root = document.getElementById('root')!;
import('./app').then(
  ({ startInterface }) => startInterface(root),
  (error: unknown) => {
    // Without its code the interface cannot explain itself in its own words: say it plainly, in both languages.
    console.error('[boot] the interface could not load:', error);
    root.textContent = '界面未能加载，请刷新页面重试。The interface could not load; reload the page to try again.';
  },
);
